using System;
using System.Text;

namespace Orv.NativeSupport
{
    /// <summary>
    /// Decodes the DLL's display bytes with the ANSI code page they were written in, as Windows'
    /// own conversion does, on any runtime: the two common code pages by tables of our own,
    /// others through the runtime's encodings. Never throws for any bytes or code page.
    /// </summary>
    internal static class AnsiDecoding
    {
        internal const int WesternEuropean = 1252;
        internal const int Utf8 = 65001;
        private const char Replacement = '\uFFFD';
        private const string ReplacementText = "\uFFFD";

        // Bytes 0x80 to 0x9F of code page 1252. Windows maps the five bytes the code page leaves
        // undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) to the C1 controls of the same number;
        // mono's and .NET Core's 1252 do not all agree with it, so the table is ours. Bytes
        // 0xA0 to 0xFF are the Latin-1 characters of the same number.
        private static readonly char[] HighControls1252 =
        {
            '\u20AC', '\u0081', '\u201A', '\u0192', '\u201E', '\u2026', '\u2020', '\u2021',
            '\u02C6', '\u2030', '\u0160', '\u2039', '\u0152', '\u008D', '\u017D', '\u008F',
            '\u0090', '\u2018', '\u2019', '\u201C', '\u201D', '\u2022', '\u2013', '\u2014',
            '\u02DC', '\u2122', '\u0161', '\u203A', '\u0153', '\u009D', '\u017E', '\u0178',
        };

        /// <summary>The text of <paramref name="count"/> bytes from <paramref name="offset"/>.</summary>
        internal static string Decode(byte[] bytes, int offset, int count, int codePage)
        {
            if (IsAscii(bytes, offset, count))
            {
                // Every Windows ANSI code page agrees with ASCII below 0x80.
                return Latin(bytes, offset, count, null);
            }

            switch (codePage)
            {
                case WesternEuropean:
                    return Latin(bytes, offset, count, HighControls1252);
                case Utf8:
                    return DecodeUtf8(bytes, offset, count);
                default:
                    return DecodeWithRuntime(bytes, offset, count, codePage);
            }
        }

        internal static bool IsAscii(byte[] bytes, int offset, int count)
        {
            for (int i = offset; i < offset + count; i++)
            {
                if (bytes[i] >= 0x80)
                {
                    return false;
                }
            }

            return true;
        }

        private static string Latin(byte[] bytes, int offset, int count, char[]? high)
        {
            var text = new char[count];
            for (int i = 0; i < count; i++)
            {
                byte b = bytes[offset + i];
                text[i] = high != null && b >= 0x80 && b < 0xA0 ? high[b - 0x80] : (char)b;
            }

            return new string(text);
        }

        // UTF-8 with one U+FFFD for each maximal part of a sequence that cannot be completed (the
        // Unicode standard's recommended practice, which MultiByteToWideChar follows), so that
        // every runtime gives the same text for the same bytes.
        private static string DecodeUtf8(byte[] bytes, int offset, int count)
        {
            var text = new StringBuilder(count);
            int end = offset + count;
            int i = offset;
            while (i < end)
            {
                byte lead = bytes[i];
                int needed;
                int low = 0x80;
                int high = 0xBF;
                int codePoint;
                if (lead < 0x80)
                {
                    text.Append((char)lead);
                    i++;
                    continue;
                }
                else if (lead >= 0xC2 && lead <= 0xDF)
                {
                    needed = 1;
                    codePoint = lead & 0x1F;
                }
                else if (lead >= 0xE0 && lead <= 0xEF)
                {
                    needed = 2;
                    codePoint = lead & 0x0F;
                    if (lead == 0xE0)
                    {
                        low = 0xA0;
                    }
                    else if (lead == 0xED)
                    {
                        high = 0x9F;  // no surrogates
                    }
                }
                else if (lead >= 0xF0 && lead <= 0xF4)
                {
                    needed = 3;
                    codePoint = lead & 0x07;
                    if (lead == 0xF0)
                    {
                        low = 0x90;
                    }
                    else if (lead == 0xF4)
                    {
                        high = 0x8F;  // nothing past U+10FFFF
                    }
                }
                else
                {
                    text.Append(Replacement);
                    i++;
                    continue;
                }

                int next = i + 1;
                bool complete = true;
                for (int k = 0; k < needed; k++, next++)
                {
                    if (next >= end || bytes[next] < low || bytes[next] > high)
                    {
                        complete = false;
                        break;
                    }

                    codePoint = (codePoint << 6) | (bytes[next] & 0x3F);
                    low = 0x80;
                    high = 0xBF;
                }

                if (complete)
                {
                    text.Append(char.ConvertFromUtf32(codePoint));
                }
                else
                {
                    text.Append(Replacement);
                }

                i = next;
            }

            return text.ToString();
        }

        private static Encoding RuntimeEncoding(int codePage)
        {
#if NET8_0_OR_GREATER
            // .NET 8 carries the Windows code pages in its encoding provider, asked here directly
            // so that the host's own Encoding.GetEncoding is left as the host set it.
            Encoding? windows = CodePagesEncodingProvider.Instance.GetEncoding(codePage, EncoderFallback.ReplacementFallback, new DecoderReplacementFallback(ReplacementText));
            if (windows != null)
            {
                return windows;
            }
#endif
            return Encoding.GetEncoding(codePage, EncoderFallback.ReplacementFallback, new DecoderReplacementFallback(ReplacementText));
        }

        private static string DecodeWithRuntime(byte[] bytes, int offset, int count, int codePage)
        {
            try
            {
                // The framework's own replacement fallback writes '?', which would read as a
                // character of the name; U+FFFD says "not decoded", as the other paths do.
                Encoding encoding = RuntimeEncoding(codePage);
                return encoding.GetString(bytes, offset, count);
            }
            catch (ArgumentException)
            {
                // A code page this runtime does not have (.NET Core without the code pages
                // provider registered): ASCII stays readable, the rest is marked as not decoded.
            }
            catch (NotSupportedException)
            {
            }

            var text = new char[count];
            for (int i = 0; i < count; i++)
            {
                byte b = bytes[offset + i];
                text[i] = b < 0x80 ? (char)b : Replacement;
            }

            return new string(text);
        }
    }
}
