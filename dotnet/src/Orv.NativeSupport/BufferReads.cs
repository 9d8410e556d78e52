namespace Orv.NativeSupport
{
    /// <summary>
    /// One call of a buffer export, on 32 zeroed bytes followed by 32 guard bytes: a value is
    /// what the export wrote there, and a write into the guard is a fault of the library.
    /// </summary>
    internal static unsafe class BufferReads
    {
        internal const int GuardLength = 32;

        // Not zero: a terminating zero written one byte too far, the usual overrun, shows too.
        internal const byte GuardByte = 0xA5;

        /// <summary>The 32 bytes, or null when all 32 are zero (the export wrote nothing).</summary>
        /// <remarks>
        /// A binding value is a SHA-256 digest, and no input is expected to give 32 zero bytes
        /// (a chance of 2^-256), so zero bytes throughout can only be the buffer as it was given.
        /// </remarks>
        /// <exception cref="System.InvalidOperationException">The export wrote past its 32 bytes.</exception>
        internal static BindingValue? ReadBinding(NativeExports exports, BufferExport export)
        {
            byte* buffer = stackalloc byte[BindingValue.Length + GuardLength];
            Call(exports, export, buffer);
            for (int i = 0; i < BindingValue.Length; i++)
            {
                if (buffer[i] != 0)
                {
                    return BindingValue.FromPointer(buffer);
                }
            }

            return null;
        }

        /// <summary>The bytes before the first zero, or null when there are none.</summary>
        /// <exception cref="System.InvalidOperationException">The export wrote past its 32 bytes.</exception>
        internal static byte[]? ReadDisplay(NativeExports exports, BufferExport export)
        {
            byte* buffer = stackalloc byte[BindingValue.Length + GuardLength];
            Call(exports, export, buffer);
            int length = 0;
            while (length < BindingValue.Length && buffer[length] != 0)
            {
                length++;
            }

            if (length == 0)
            {
                return null;
            }

            var text = new byte[length];
            for (int i = 0; i < length; i++)
            {
                text[i] = buffer[i];
            }

            return text;
        }

        private static void Call(NativeExports exports, BufferExport export, byte* buffer)
        {
            for (int i = 0; i < BindingValue.Length; i++)
            {
                buffer[i] = 0;
            }

            for (int i = BindingValue.Length; i < BindingValue.Length + GuardLength; i++)
            {
                buffer[i] = GuardByte;
            }

            exports.Call(export, buffer);
            for (int i = BindingValue.Length; i < BindingValue.Length + GuardLength; i++)
            {
                if (buffer[i] != GuardByte)
                {
                    throw new System.InvalidOperationException(export + " wrote past the 32 bytes of its buffer");
                }
            }
        }
    }
}
