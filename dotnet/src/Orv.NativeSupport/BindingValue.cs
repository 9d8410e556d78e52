using System;

namespace Orv.NativeSupport
{
    /// <summary>
    /// The 32 bytes one binding export wrote: an immutable value compared byte for byte, written
    /// as 64 lowercase hexadecimal digits.
    /// </summary>
    /// <remarks>
    /// A component that gave no value has no <see cref="BindingValue"/> at all (a null
    /// <c>BindingValue?</c>); <c>default(BindingValue)</c> is 32 zero bytes, an ordinary value.
    /// </remarks>
    public struct BindingValue : IEquatable<BindingValue>
    {
        /// <summary>The number of bytes in a binding value.</summary>
        public const int Length = 32;

        private const string HexDigits = "0123456789abcdef";

        // Four words rather than an array keep the struct immutable and copyable without aliasing.
        private readonly ulong word0;
        private readonly ulong word1;
        private readonly ulong word2;
        private readonly ulong word3;

        private BindingValue(ulong word0, ulong word1, ulong word2, ulong word3)
        {
            this.word0 = word0;
            this.word1 = word1;
            this.word2 = word2;
            this.word3 = word3;
        }

        /// <summary>Makes a value of exactly 32 bytes; the array is copied.</summary>
        /// <param name="bytes">The 32 bytes, in the order the DLL wrote them.</param>
        /// <returns>The value.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="bytes"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="bytes"/> does not hold 32 bytes.</exception>
        public static BindingValue FromBytes(byte[] bytes)
        {
            if (bytes == null)
            {
                throw new ArgumentNullException(nameof(bytes));
            }

            if (bytes.Length != Length)
            {
                throw new ArgumentException("a binding value has 32 bytes, this array " + bytes.Length, nameof(bytes));
            }

            return new BindingValue(Word(bytes, 0), Word(bytes, 8), Word(bytes, 16), Word(bytes, 24));
        }

        /// <summary>The 32 bytes at <paramref name="bytes"/>.</summary>
        internal static unsafe BindingValue FromPointer(byte* bytes) =>
            new BindingValue(Word(bytes, 0), Word(bytes, 8), Word(bytes, 16), Word(bytes, 24));

        // The first byte is the word's most significant: values compare and print in byte order.
        private static unsafe ulong Word(byte* bytes, int start)
        {
            ulong word = *(ulong*)(bytes + start);
            return System.BitConverter.IsLittleEndian ? ReverseBytes(word) : word;
        }

        private static ulong ReverseBytes(ulong word)
        {
#if NET8_0_OR_GREATER
            return System.Buffers.Binary.BinaryPrimitives.ReverseEndianness(word);
#else
            word = ((word & 0x00FF00FF00FF00FFUL) << 8) | ((word >> 8) & 0x00FF00FF00FF00FFUL);
            word = ((word & 0x0000FFFF0000FFFFUL) << 16) | ((word >> 16) & 0x0000FFFF0000FFFFUL);
            return (word << 32) | (word >> 32);
#endif
        }

        /// <summary>Reads 64 lowercase hexadecimal digits, as <see cref="ToString"/> writes them.</summary>
        /// <param name="text">The 64 digits, nothing before or after them.</param>
        /// <returns>The value.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="text"/> is null.</exception>
        /// <exception cref="FormatException">The text is not 64 lowercase hexadecimal digits.</exception>
        public static BindingValue Parse(string text)
        {
            if (text == null)
            {
                throw new ArgumentNullException(nameof(text));
            }

            BindingValue value;
            if (!TryParse(text, out value))
            {
                throw new FormatException("a binding value is written as 64 lowercase hexadecimal digits");
            }

            return value;
        }

        /// <summary>Reads 64 lowercase hexadecimal digits; upper case, spaces or another length are refused.</summary>
        /// <param name="text">The text to read; may be null.</param>
        /// <param name="value">The value read, or <c>default</c> when the text is refused.</param>
        /// <returns><c>true</c> when the text is a binding value.</returns>
        public static bool TryParse(string? text, out BindingValue value)
        {
            value = default(BindingValue);
            if (text == null || text.Length != 2 * Length)
            {
                return false;
            }

            var bytes = new byte[Length];
            for (int i = 0; i < Length; i++)
            {
                int high = HexDigits.IndexOf(text[2 * i]);
                int low = HexDigits.IndexOf(text[(2 * i) + 1]);
                if (high < 0 || low < 0)
                {
                    return false;
                }

                bytes[i] = (byte)((high << 4) | low);
            }

            value = FromBytes(bytes);
            return true;
        }

        /// <summary>The equality operator: the same 32 bytes.</summary>
        /// <param name="left">One value.</param>
        /// <param name="right">The other value.</param>
        /// <returns><c>true</c> when all 32 bytes are equal.</returns>
        public static bool operator ==(BindingValue left, BindingValue right) => left.Equals(right);

        /// <summary>The inequality operator.</summary>
        /// <param name="left">One value.</param>
        /// <param name="right">The other value.</param>
        /// <returns><c>true</c> when some byte differs.</returns>
        public static bool operator !=(BindingValue left, BindingValue right) => !left.Equals(right);

        /// <summary>A copy of the 32 bytes.</summary>
        /// <returns>A new array of 32 bytes.</returns>
        public byte[] ToByteArray()
        {
            var bytes = new byte[Length];
            PutWord(bytes, 0, this.word0);
            PutWord(bytes, 8, this.word1);
            PutWord(bytes, 16, this.word2);
            PutWord(bytes, 24, this.word3);
            return bytes;
        }

        /// <summary>The 64 lowercase hexadecimal digits of the bytes, first byte first.</summary>
        /// <returns>The text form, as the stored values and <c>orvprobe</c> write it.</returns>
        public override string ToString()
        {
            var digits = new char[2 * Length];
            byte[] bytes = this.ToByteArray();
            for (int i = 0; i < Length; i++)
            {
                digits[2 * i] = HexDigits[bytes[i] >> 4];
                digits[(2 * i) + 1] = HexDigits[bytes[i] & 0xF];
            }

            return new string(digits);
        }

        /// <summary>Whether both hold the same 32 bytes.</summary>
        /// <param name="other">The other value.</param>
        /// <returns><c>true</c> when all 32 bytes are equal.</returns>
        public bool Equals(BindingValue other) =>
            this.word0 == other.word0 && this.word1 == other.word1 && this.word2 == other.word2 && this.word3 == other.word3;

        /// <summary>Whether <paramref name="obj"/> is a <see cref="BindingValue"/> with the same bytes.</summary>
        /// <param name="obj">The object to compare with.</param>
        /// <returns><c>true</c> for an equal value.</returns>
        public override bool Equals(object? obj) => obj is BindingValue other && this.Equals(other);

        /// <summary>A hash of the bytes.</summary>
        /// <returns>The hash code.</returns>
        public override int GetHashCode() => (this.word0 ^ this.word1 ^ this.word2 ^ this.word3).GetHashCode();

        private static ulong Word(byte[] bytes, int start)
        {
            ulong word = 0;
            for (int i = 0; i < 8; i++)
            {
                word = (word << 8) | bytes[start + i];
            }

            return word;
        }

        private static void PutWord(byte[] bytes, int start, ulong word)
        {
            for (int i = 7; i >= 0; i--)
            {
                bytes[start + i] = (byte)word;
                word >>= 8;
            }
        }
    }
}
