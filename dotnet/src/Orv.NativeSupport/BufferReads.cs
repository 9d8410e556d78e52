namespace Orv.NativeSupport
{
    /// <summary>
    /// One call of a buffer export, on 32 zeroed bytes followed by 32 guard bytes: a value is
    /// what the export wrote there, and a write into the guard is a fault of the library.
    /// </summary>
    /// <remarks>
    /// The buffer is handled as eight 64-bit words (four for the caller's bytes, four for the
    /// guard), which keeps a read's own work small beside the export call.
    /// </remarks>
    internal static unsafe class BufferReads
    {
        internal const int GuardLength = 32;

        // Not zero: a terminating zero written one byte too far, the usual overrun, shows too.
        internal const byte GuardByte = 0xA5;

        private const ulong GuardWord = 0xA5A5A5A5A5A5A5A5UL;
        private const int Words = (BindingValue.Length + GuardLength) / sizeof(ulong);
        private const int ValueWords = BindingValue.Length / sizeof(ulong);

        /// <summary>The 32 bytes, or null when all 32 are zero (the export wrote nothing).</summary>
        /// <remarks>
        /// A binding value is a SHA-256 digest, and no input is expected to give 32 zero bytes
        /// (a chance of 2^-256), so zero bytes throughout can only be the buffer as it was given.
        /// </remarks>
        /// <exception cref="System.InvalidOperationException">The export wrote past its 32 bytes.</exception>
        internal static BindingValue? ReadBinding(NativeExports exports, BufferExport export)
        {
            ulong* buffer = stackalloc ulong[Words];
            Call(exports, export, buffer);
            if ((buffer[0] | buffer[1] | buffer[2] | buffer[3]) == 0)
            {
                return null;
            }

            return BindingValue.FromPointer((byte*)buffer);
        }

        /// <summary>The bytes before the first zero, or null when there are none.</summary>
        /// <exception cref="System.InvalidOperationException">The export wrote past its 32 bytes.</exception>
        internal static byte[]? ReadDisplay(NativeExports exports, BufferExport export)
        {
            ulong* words = stackalloc ulong[Words];
            Call(exports, export, words);
            var buffer = (byte*)words;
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

        private static void Call(NativeExports exports, BufferExport export, ulong* buffer)
        {
            for (int i = 0; i < ValueWords; i++)
            {
                buffer[i] = 0;
            }

            for (int i = ValueWords; i < Words; i++)
            {
                buffer[i] = GuardWord;
            }

            exports.Call(export, (byte*)buffer);
            if ((buffer[4] ^ GuardWord | buffer[5] ^ GuardWord | buffer[6] ^ GuardWord | buffer[7] ^ GuardWord) != 0)
            {
                throw new System.InvalidOperationException(export + " wrote past the 32 bytes of its buffer");
            }
        }
    }
}
