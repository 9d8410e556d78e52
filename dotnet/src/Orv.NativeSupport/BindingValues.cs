using System;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace Orv.NativeSupport
{
    /// <summary>
    /// The eight binding values of one machine, each a <see cref="BindingValue"/> or none, and
    /// their stored text form: what a host keeps at activation to compare with later.
    /// </summary>
    /// <remarks>
    /// The stored text is nine lines, each ending in LF: <c>orv-binding-values 1</c>, then one
    /// line per binding export in ordinal order, <c>GetBindingBios &lt;value&gt;</c> and so on,
    /// the value being 64 lowercase hexadecimal digits or <c>none</c>. .NET, Python and
    /// <c>orvprobe --store</c> write the same bytes. Display texts are never stored: they are
    /// personal data and bind nothing.
    /// </remarks>
    public sealed class BindingValues
    {
        internal const string Header = "orv-binding-values 1";

        private readonly BindingValue?[] values;

        /// <summary>Values for some components; the others have none.</summary>
        /// <param name="values">The components that have a value, with it.</param>
        /// <exception cref="ArgumentNullException"><paramref name="values"/> is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException">A key is not a defined component.</exception>
        public BindingValues(IDictionary<BindingComponent, BindingValue> values)
        {
            if (values == null)
            {
                throw new ArgumentNullException(nameof(values));
            }

            this.values = new BindingValue?[ComponentNames.BindingExportCount];
            foreach (KeyValuePair<BindingComponent, BindingValue> pair in values)
            {
                ComponentNames.ExportName(pair.Key);
                this.values[(int)pair.Key] = pair.Value;
            }
        }

        // The array becomes this object's: the caller keeps no reference to it.
        internal BindingValues(BindingValue?[] values)
        {
            this.values = values;
        }

        /// <summary>The value of one component.</summary>
        /// <param name="component">The component.</param>
        /// <returns>Its value, or null when the export wrote none.</returns>
        /// <exception cref="ArgumentOutOfRangeException">The value is not a defined component.</exception>
        public BindingValue? this[BindingComponent component]
        {
            get
            {
                ComponentNames.ExportName(component);
                return this.values[(int)component];
            }
        }

        /// <summary>Reads a stored text strictly: exactly the form <see cref="ToStoredText"/> writes, nothing else.</summary>
        /// <param name="text">The whole stored text.</param>
        /// <returns>The values it holds.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="text"/> is null.</exception>
        /// <exception cref="FormatException">
        /// The text is not a stored text; the message names the first problem and its line, such
        /// as <c>line 3: expected "GetBindingHardDrive &lt;value&gt;"</c>.
        /// </exception>
        public static BindingValues ParseStoredText(string text)
        {
            if (text == null)
            {
                throw new ArgumentNullException(nameof(text));
            }

            // Every character is at least one byte: a longer string is refused before it is encoded.
            if (text.Length > StoredTextParser.MaxLength)
            {
                throw StoredTextParser.TooLarge(null);
            }

            // As the bytes a file of this text would hold: a character outside ASCII is reported
            // as its first UTF-8 byte.
            return ParseStoredText(new UTF8Encoding(false).GetBytes(text));
        }

        /// <summary>Reads a stored text from its bytes (a file's content), strictly.</summary>
        /// <param name="bytes">The bytes of the whole stored text.</param>
        /// <returns>The values it holds.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="bytes"/> is null.</exception>
        /// <exception cref="FormatException">The bytes are not a stored text; the message names the first problem.</exception>
        public static BindingValues ParseStoredText(byte[] bytes)
        {
            if (bytes == null)
            {
                throw new ArgumentNullException(nameof(bytes));
            }

            return new BindingValues(StoredTextParser.Parse(bytes));
        }

        /// <summary>Reads a stored text file strictly, reading no more than 64 KiB of it.</summary>
        /// <param name="path">The file.</param>
        /// <returns>The values it holds.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="path"/> is null.</exception>
        /// <exception cref="FormatException">
        /// The file is not a stored text; the message is the path, a colon and the problem, such as
        /// <c>licence.txt: larger than 64 KiB, not a stored text</c>.
        /// </exception>
        /// <exception cref="IOException">The file cannot be opened or read.</exception>
        public static BindingValues ReadStoredTextFile(string path)
        {
            if (path == null)
            {
                throw new ArgumentNullException(nameof(path));
            }

            byte[] bytes;
            using (var file = new FileStream(path, FileMode.Open, FileAccess.Read, FileShare.Read))
            {
                bytes = StoredTextParser.ReadAtMost(file, path);
            }

            try
            {
                return new BindingValues(StoredTextParser.Parse(bytes));
            }
            catch (FormatException e)
            {
                throw new FormatException(path + ": " + e.Message, e);
            }
        }

        /// <summary>The stored text: nine lines, LF line ends, one final newline, ASCII only.</summary>
        /// <returns>The text to store; write it as it is (any ASCII-compatible encoding gives the same bytes).</returns>
        public string ToStoredText()
        {
            var text = new StringBuilder(Header).Append('\n');
            foreach (BindingComponent component in Components.Bindings)
            {
                BindingValue? value = this.values[(int)component];
                text.Append(ComponentNames.ExportName(component)).Append(' ')
                    .Append(value.HasValue ? value.Value.ToString() : "none").Append('\n');
            }

            return text.ToString();
        }

    }
}
