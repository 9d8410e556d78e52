using System;

namespace Orv.NativeSupport
{
    /// <summary>
    /// Calls an export twice, on buffers prefilled with different bytes, and so tells what it
    /// wrote from what it left: a byte it wrote is the same in both buffers, one it left is not.
    /// </summary>
    internal static class BufferReads
    {
        private const byte FirstFill = 0x00;
        private const byte SecondFill = 0xFF;

        /// <summary>The 32 bytes, or null when the export wrote nothing.</summary>
        /// <exception cref="InvalidOperationException">The two calls disagree beyond the export's rules.</exception>
        internal static BindingValue? ReadBinding(string exportName, Action<byte[]> export)
        {
            byte[] first = Call(export, FirstFill);
            byte[] second = Call(export, SecondFill);
            if (IsFilled(first, 0, FirstFill) && IsFilled(second, 0, SecondFill))
            {
                return null;
            }

            if (CommonPrefix(first, second) != BindingValue.Length)
            {
                // A binding export writes all 32 bytes or none, and the same bytes each time.
                throw Disagreement(exportName, first, second);
            }

            return BindingValue.FromBytes(first);
        }

        /// <summary>The bytes written from the start of the buffer, or null when none were.</summary>
        /// <exception cref="InvalidOperationException">The two calls disagree beyond the export's rules.</exception>
        internal static byte[] ReadDisplay(string exportName, Action<byte[]> export)
        {
            byte[] first = Call(export, FirstFill);
            byte[] second = Call(export, SecondFill);
            int written = CommonPrefix(first, second);
            if (!IsFilled(first, written, FirstFill) || !IsFilled(second, written, SecondFill))
            {
                // A display export writes one run from byte 0 and nothing after it; anything
                // else is another text on the second call, or a fault.
                throw Disagreement(exportName, first, second);
            }

            if (written == 0)
            {
                return null;
            }

            var text = new byte[written];
            Array.Copy(first, text, written);
            return text;
        }

        private static byte[] Call(Action<byte[]> export, byte fill)
        {
            var buffer = new byte[BindingValue.Length];
            for (int i = 0; i < buffer.Length; i++)
            {
                buffer[i] = fill;
            }

            export(buffer);
            return buffer;
        }

        private static bool IsFilled(byte[] buffer, int start, byte fill)
        {
            for (int i = start; i < buffer.Length; i++)
            {
                if (buffer[i] != fill)
                {
                    return false;
                }
            }

            return true;
        }

        private static int CommonPrefix(byte[] first, byte[] second)
        {
            int n = 0;
            while (n < first.Length && first[n] == second[n])
            {
                n++;
            }

            return n;
        }

        private static InvalidOperationException Disagreement(string exportName, byte[] first, byte[] second) =>
            new InvalidOperationException(
                exportName + " gave two answers that no machine gives (buffer prefilled with 00: "
                + BitConverter.ToString(first) + "; with FF: " + BitConverter.ToString(second)
                + "). Call it again; if it persists, the DLL is not a genuine OrvNativeSupportX64.dll.");
    }
}
