namespace Orv.NativeSupport
{
    /// <summary>How one component's current value stands against its stored one.</summary>
    public enum ComparisonState
    {
        /// <summary>A value both times, the same: <c>equal</c>.</summary>
        Equal = 0,

        /// <summary>A value both times, different: <c>changed</c>.</summary>
        Changed = 1,

        /// <summary>A value was stored, there is none now: <c>gone</c>.</summary>
        Gone = 2,

        /// <summary>None was stored, there is one now: <c>new</c>.</summary>
        New = 3,

        /// <summary>No value either time: <c>none</c>. It never counts as equal, since nothing proves the machine.</summary>
        None = 4,
    }
}
