using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;

namespace Orv.NativeSupport
{
    /// <summary>
    /// The strict reader of the stored text. Its checks run in a fixed order and the first
    /// problem is reported, with the same messages as the other readers of this form (Python,
    /// <c>orvprobe</c>), so that a host's log reads the same whichever reader it used.
    /// </summary>
    internal static class StoredTextParser
    {
        // A stored text is under a kilobyte; anything past this is refused before more is read.
        internal const int MaxLength = 64 * 1024;

        private const int LineCount = 9;

        internal static BindingValue?[] Parse(byte[] bytes)
        {
            if (bytes.Length > MaxLength)
            {
                throw TooLarge(null);
            }

            if (bytes.Length == 0)
            {
                throw Problem(1, "the text is empty");
            }

            int line = 1;
            foreach (byte b in bytes)
            {
                if (b != 0x0A && (b < 0x20 || b > 0x7E))
                {
                    throw Problem(line, "byte 0x" + b.ToString("X2", CultureInfo.InvariantCulture)
                        + " is not allowed (printable ASCII and LF only)");
                }

                if (b == 0x0A)
                {
                    line++;
                }
            }

            if (bytes[bytes.Length - 1] != 0x0A)
            {
                throw Problem(line, "the last line does not end with a newline");
            }

            // Only printable ASCII and LF remain, so one byte is one character.
            string[] lines = Encoding.ASCII.GetString(bytes, 0, bytes.Length - 1).Split('\n');
            CheckHeader(lines[0]);

            var values = new BindingValue?[ComponentNames.BindingExportCount];
            foreach (BindingComponent component in Components.Bindings)
            {
                int number = (int)component + 2;
                values[(int)component] = ReadValueLine(lines, number, ComponentNames.ExportName(component));
            }

            if (lines.Length > LineCount)
            {
                throw Problem(LineCount + 1, "unexpected line after the last value");
            }

            return values;
        }

        /// <summary>The refusal of a text over 64 KiB, prefixed by the path where one was given.</summary>
        internal static FormatException TooLarge(string? path) =>
            new FormatException((path == null ? string.Empty : path + ": ") + "larger than 64 KiB, not a stored text");

        /// <summary>The whole of <paramref name="stream"/>, or the refusal once it holds more than 64 KiB.</summary>
        internal static byte[] ReadAtMost(Stream stream, string path)
        {
            var buffer = new byte[MaxLength + 1];
            int length = 0;
            int read;
            while (length < buffer.Length && (read = stream.Read(buffer, length, buffer.Length - length)) > 0)
            {
                length += read;
            }

            if (length > MaxLength)
            {
                throw TooLarge(path);
            }

            var bytes = new byte[length];
            Array.Copy(buffer, bytes, length);
            return bytes;
        }

        private static void CheckHeader(string first)
        {
            const string Prefix = "orv-binding-values ";
            if (first == BindingValues.Header)
            {
                return;
            }

            if (first.StartsWith(Prefix, StringComparison.Ordinal))
            {
                throw Problem(1, "version \"" + first.Substring(Prefix.Length) + "\" is not supported (this reader knows version 1)");
            }

            throw Problem(1, "expected \"" + BindingValues.Header + "\"");
        }

        private static BindingValue? ReadValueLine(IList<string> lines, int number, string name)
        {
            string expected = "expected \"" + name + " <value>\"";
            if (number > lines.Count)
            {
                throw Problem(number, expected + ", found the end of the text");
            }

            // The name, one space and one word: an empty value or a second space is a line of
            // another shape, not a bad value.
            string line = lines[number - 1];
            string? value = line.StartsWith(name + " ", StringComparison.Ordinal) ? line.Substring(name.Length + 1) : null;
            if (value == null || value.Length == 0 || value.IndexOf(' ') >= 0)
            {
                throw Problem(number, expected);
            }

            if (value == "none")
            {
                return null;
            }

            BindingValue parsed;
            if (!BindingValue.TryParse(value, out parsed))
            {
                throw Problem(number, name + ": the value is neither 64 lowercase hex digits nor none");
            }

            return parsed;
        }

        private static FormatException Problem(int line, string message) =>
            new FormatException("line " + line.ToString(CultureInfo.InvariantCulture) + ": " + message);
    }
}
