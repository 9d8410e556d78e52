namespace Orv.NativeSupport
{
    /// <summary>
    /// A display text as one display export wrote it: the bytes before the first zero byte, the
    /// ANSI code page they are in, and the text they decode to. For people to read; never a binding.
    /// </summary>
    public sealed class DisplayText
    {
        private readonly byte[] written;

        // Decoded when first asked: a read that only stores or compares decodes nothing. Two
        // threads asking at once decode the same text, and either result is kept.
        private string? text;

        internal DisplayText(byte[] written, int codePage)
        {
            this.written = written;
            this.CodePage = codePage;
        }

        /// <summary>
        /// The text: the bytes decoded with <see cref="CodePage"/> (a byte the code page cannot
        /// decode becomes U+FFFD, except in code page 1252, where Windows gives every byte a
        /// character).
        /// </summary>
        public string Text => this.text ??= AnsiDecoding.Decode(this.written, 0, this.written.Length, this.CodePage);

        /// <summary>
        /// The ANSI code page the library wrote the bytes in, asked of it by the read that gave
        /// this text: the system's (<c>GetACP</c>), or the recorded machine's under the replay
        /// build. The same whichever read gave the text, ASCII or not.
        /// </summary>
        public int CodePage { get; }

        /// <summary>A copy of the bytes the export wrote before the first zero byte.</summary>
        /// <returns>A new array of 1 to 32 bytes.</returns>
        public byte[] GetBytes() => (byte[])this.written.Clone();

        /// <summary>The decoded <see cref="Text"/>.</summary>
        /// <returns>The text.</returns>
        public override string ToString() => this.Text;
    }
}
