using System;
using System.Text;

namespace Orv.NativeSupport
{
    /// <summary>
    /// Decodes the DLL's display bytes with the ANSI code page they were written in, as Windows'
    /// own conversion does, on any runtime: the two common code pages by tables of our own,
    /// others character by character through the runtime's encodings (reference/decoding/README.md).
    /// Never throws for any bytes or code page.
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

        // The other Windows code pages: split into characters as MultiByteToWideChar splits them
        // (in 932, 936, 949 and 950 a lead byte and the byte after it are one character), each
        // character decoded by the runtime's encoding. Windows' default character for bytes that
        // are no character (U+30FB in 932, '?' elsewhere) and the private-use characters it gives
        // for user-defined characters and for bytes the code page leaves unassigned read as
        // U+FFFD, "not decoded", alike on every runtime.
        private static string DecodeWithRuntime(byte[] bytes, int offset, int count, int codePage)
        {
            Encoding? encoding = RuntimeEncoding(codePage);
            var text = new StringBuilder(count);
            DoubleByteLayout? layout = DoubleByteLayout.Of(codePage);
            int end = offset + count;
            for (int i = offset; i < end; i++)
            {
                byte b = bytes[i];
                if (b < 0x80)
                {
                    text.Append((char)b);
                }
                else if (encoding == null)
                {
                    // A code page this runtime does not have: ASCII stays readable, the rest is
                    // marked as not decoded.
                    text.Append(Replacement);
                }
                else if (layout == null)
                {
                    // A byte of the 0x80 row the code page leaves unassigned is the C1 control of
                    // the same number for Windows; the others it leaves unassigned are private
                    // use (mono's own tables give some of them characters).
                    char? character = IsUnassigned(codePage, b) ? null : Character(encoding, bytes, i, 1) ?? Added(codePage, b);
                    text.Append(character ?? (b <= 0x9F ? (char)b : Replacement));
                }
                else if (layout.IsLead(b))
                {
                    // A lead byte takes the byte after it, whatever it is, unless the text ends
                    // there or it is a zero; a pair that is no character is one U+FFFD.
                    if (i + 1 == end || bytes[i + 1] == 0)
                    {
                        text.Append(Replacement);
                        continue;
                    }

                    byte trail = bytes[++i];
                    char? character = layout.IsTrail(trail) && !layout.IsUserDefined(b, trail) ? Character(encoding, bytes, i - 1, 2) : null;
                    text.Append(character ?? Replacement);
                }
                else if (b == 0x80)
                {
                    text.Append(layout.Byte80);
                }
                else
                {
                    text.Append(layout.IsSingle(b) ? Character(encoding, bytes, i, 1) ?? Replacement : Replacement);
                }
            }

            return text.ToString();
        }

        // A character Windows has that some runtimes lack (mono's 1255): U+05BA HEBREW POINT
        // HOLAM HASER FOR VAV.
        private static char? Added(int codePage, byte b) => codePage == 1255 && b == 0xCA ? '\u05BA' : null;

        // The bytes from 0xA0 on that single-byte code pages leave unassigned.
        private static bool IsUnassigned(int codePage, byte b)
        {
            switch (codePage)
            {
                case 874: return (b >= 0xDB && b <= 0xDE) || b >= 0xFC;
                case 1253: return b == 0xAA || b == 0xD2 || b == 0xFF;
                case 1255: return (b >= 0xD9 && b <= 0xDF) || b == 0xFB || b == 0xFC || b == 0xFF;
                case 1257: return b == 0xA1 || b == 0xA5;
                default: return false;
            }
        }

        // One character's bytes as the runtime decodes them, or null for what it gives no
        // character of its own (its fallback, its '?', a private-use character).
        private static char? Character(Encoding encoding, byte[] bytes, int offset, int count)
        {
            string text = encoding.GetString(bytes, offset, count);
            if (text.Length != 1 || text[0] == '?' || text[0] == Replacement || (text[0] >= '' && text[0] <= ''))
            {
                return null;
            }

            return text[0];
        }

        private static Encoding? RuntimeEncoding(int codePage)
        {
            var decoderFallback = new DecoderReplacementFallback(ReplacementText);
            try
            {
#if NET8_0_OR_GREATER
                // The code pages provider of .NET itself, asked directly: the host's own
                // registration of encodings is neither needed nor changed.
                return CodePagesEncodingProvider.Instance.GetEncoding(codePage, EncoderFallback.ReplacementFallback, decoderFallback)
                    ?? Encoding.GetEncoding(codePage, EncoderFallback.ReplacementFallback, decoderFallback);
#else
                // .NET Framework: the system's own code pages.
                return Encoding.GetEncoding(codePage, EncoderFallback.ReplacementFallback, decoderFallback);
#endif
            }
            catch (ArgumentException)
            {
            }
            catch (NotSupportedException)
            {
            }

            return null;
        }

        // How a double-byte code page is laid out: which bytes lead a pair and which may follow,
        // where its user-defined characters lie, and its single bytes from 0x80 on.
        private sealed class DoubleByteLayout
        {
            private static readonly DoubleByteLayout Japanese = new DoubleByteLayout(
                new[] { 0x81, 0x9F, 0xE0, 0xFC }, new[] { 0x40, 0x7E, 0x80, 0xFC }, new[] { 0xF0, 0xF9, 0x40, 0xFC }, '\u0080', new[] { 0xA1, 0xDF });

            // The euro sign at 0x80 is Windows' addition to GBK.
            private static readonly DoubleByteLayout SimplifiedChinese = new DoubleByteLayout(
                new[] { 0x81, 0xFE }, new[] { 0x40, 0x7E, 0x80, 0xFE },
                new[] { 0xAA, 0xAF, 0xA1, 0xFE, 0xF8, 0xFE, 0xA1, 0xFE, 0xA1, 0xA7, 0x40, 0xA0 }, '\u20AC', Array.Empty<int>());

            private static readonly DoubleByteLayout Korean = new DoubleByteLayout(
                new[] { 0x81, 0xFE }, new[] { 0x41, 0x5A, 0x61, 0x7A, 0x81, 0xFE }, new[] { 0xC9, 0xC9, 0xA1, 0xFE, 0xFE, 0xFE, 0xA1, 0xFE }, '\u0080', Array.Empty<int>());

            private static readonly DoubleByteLayout TraditionalChinese = new DoubleByteLayout(
                new[] { 0x81, 0xFE }, new[] { 0x40, 0x7E, 0xA1, 0xFE },
                new[] { 0x81, 0xA0, 0x40, 0xFE, 0xC6, 0xC6, 0xA1, 0xFE, 0xC7, 0xC8, 0x40, 0xFE, 0xFA, 0xFE, 0x40, 0xFE }, '\u0080', Array.Empty<int>());

            private readonly int[] leads;
            private readonly int[] trails;
            private readonly int[] userDefined;  // lead first, lead last, trail first, trail last
            private readonly int[] singles;

            private DoubleByteLayout(int[] leads, int[] trails, int[] userDefined, char byte80, int[] singles)
            {
                this.leads = leads;
                this.trails = trails;
                this.userDefined = userDefined;
                this.Byte80 = byte80;
                this.singles = singles;
            }

            // What the byte 0x80, which leads no pair, stands for.
            internal char Byte80 { get; }

            internal static DoubleByteLayout? Of(int codePage)
            {
                switch (codePage)
                {
                    case 932: return Japanese;
                    case 936: return SimplifiedChinese;
                    case 949: return Korean;
                    case 950: return TraditionalChinese;
                    default: return null;
                }
            }

            internal bool IsLead(byte b) => Within(this.leads, b);

            internal bool IsTrail(byte b) => Within(this.trails, b);

            internal bool IsSingle(byte b) => Within(this.singles, b);

            internal bool IsUserDefined(byte lead, byte trail)
            {
                for (int i = 0; i < this.userDefined.Length; i += 4)
                {
                    if (lead >= this.userDefined[i] && lead <= this.userDefined[i + 1] && trail >= this.userDefined[i + 2] && trail <= this.userDefined[i + 3])
                    {
                        return true;
                    }
                }

                return false;
            }

            // Whether b lies in one of the ranges (first, last pairs) of the array.
            private static bool Within(int[] ranges, byte b)
            {
                for (int i = 0; i < ranges.Length; i += 2)
                {
                    if (b >= ranges[i] && b <= ranges[i + 1])
                    {
                        return true;
                    }
                }

                return false;
            }
        }
    }
}
