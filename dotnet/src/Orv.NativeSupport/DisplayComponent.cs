namespace Orv.NativeSupport
{
    /// <summary>A display text that the DLL copies out, for people to read (never a binding).</summary>
    public enum DisplayComponent
    {
        /// <summary>The computer's name: <c>GetDisplayComputerName</c>.</summary>
        ComputerName = 0,

        /// <summary>The first IPv4 address of the machine's own host name, as dotted text: <c>GetDisplayLocalIpV4</c>.</summary>
        LocalIpV4 = 1,

        /// <summary>The name of the account the process runs as: <c>GetDisplayUserName</c>.</summary>
        UserName = 2,
    }
}
