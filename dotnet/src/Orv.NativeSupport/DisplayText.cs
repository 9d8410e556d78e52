using System;

namespace Orv.NativeSupport
{
    /// <summary>
    /// A display text as one display export wrote it: the bytes, the ANSI code page they are in,
    /// and the text they decode to. For people to read; never a binding.
    /// </summary>
    public sealed class DisplayText
    {
        private readonly byte[] written;

        internal DisplayText(byte[] written, int codePage)
        {
            this.written = written;
            this.CodePage = codePage;
            int length = Array.IndexOf(written, (byte)0);
            this.Text = AnsiDecoding.Decode(written, 0, length < 0 ? written.Length : length, codePage);
        }

        /// <summary>
        /// The text: the bytes before the first zero byte, decoded with <see cref="CodePage"/>
        /// (a byte the code page cannot decode becomes U+FFFD, except in code page 1252, where
        /// Windows gives every byte a character).
        /// </summary>
        public string Text { get; }

        /// <summary>
        /// The ANSI code page the DLL wrote the bytes in: the system's (<c>GetACP</c>), or the
        /// recorded machine's under the replay library. 0 when the text is plain ASCII and the
        /// code page was not needed.
        /// </summary>
        public int CodePage { get; }

        /// <summary>
        /// A copy of the bytes the export wrote, from the start of the buffer: the user name
        /// with its terminating zero, the computer name and the IPv4 text without one.
        /// </summary>
        /// <returns>A new array of 1 to 32 bytes.</returns>
        public byte[] GetBytes() => (byte[])this.written.Clone();

        /// <summary>The decoded <see cref="Text"/>.</summary>
        /// <returns>The text.</returns>
        public override string ToString() => this.Text;
    }
}
