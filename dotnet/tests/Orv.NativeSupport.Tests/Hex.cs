using System;
using System.Text;

namespace Orv.NativeSupport.Tests
{
    internal static class Hex
    {
        internal static byte[] Bytes(string hex)
        {
            var bytes = new byte[hex.Length / 2];
            for (int i = 0; i < bytes.Length; i++)
            {
                bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
            }

            return bytes;
        }

        internal static string? Of(byte[]? bytes)
        {
            if (bytes == null)
            {
                return null;
            }

            var text = new StringBuilder();
            foreach (byte b in bytes)
            {
                text.Append(b.ToString("x2", System.Globalization.CultureInfo.InvariantCulture));
            }

            return text.ToString();
        }
    }
}
