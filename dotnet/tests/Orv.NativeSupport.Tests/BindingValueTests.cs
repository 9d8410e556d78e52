using System;
using System.Collections.Generic;
using Xunit;

namespace Orv.NativeSupport.Tests
{
    public class BindingValueTests
    {
        // The office desktop's published Windows value (reference/cases/office-desktop.expected.json).
        private const string Windows = "e4add9345ef7117e8f4d0a51059632340a52914af90fd2d62b0924624b5f15b5";

        [Fact]
        public void Bytes_hex_text_and_back_first_byte_first()
        {
            BindingValue value = BindingValue.Parse(Windows);
            Assert.Equal(Windows, value.ToString());
            Assert.Equal(Windows, Hex.Of(value.ToByteArray()));
            Assert.Equal(0xE4, value.ToByteArray()[0]);
            Assert.Equal(0xB5, value.ToByteArray()[31]);
            Assert.True(value == BindingValue.FromBytes(Hex.Bytes(Windows)));
        }

        [Theory]
        [InlineData(0)]
        [InlineData(7)]
        [InlineData(8)]
        [InlineData(15)]
        [InlineData(16)]
        [InlineData(23)]
        [InlineData(24)]
        [InlineData(31)]
        public void Values_differing_in_one_byte_are_unequal(int index)
        {
            byte[] bytes = Hex.Bytes(Windows);
            bytes[index] ^= 0x01;
            BindingValue other = BindingValue.FromBytes(bytes);
            Assert.True(other != BindingValue.Parse(Windows));
            Assert.False(other.Equals((object)BindingValue.Parse(Windows)));
        }

        [Fact]
        public void The_caller_array_is_copied_in_and_out()
        {
            byte[] bytes = Hex.Bytes(Windows);
            BindingValue value = BindingValue.FromBytes(bytes);
            bytes[0] = 0;
            value.ToByteArray()[1] = 0;
            Assert.Equal(Windows, value.ToString());
        }

        public static IEnumerable<object?[]> Refused => new[]
        {
            new object?[] { "upper case", Windows.ToUpperInvariant() },
            new object?[] { "63 digits", Windows.Substring(1) },
            new object?[] { "65 digits", Windows + "0" },
            new object?[] { "a space after", Windows + " " },
            new object?[] { "a letter past f", "g" + Windows.Substring(1) },
            new object?[] { "a 0x prefix", "0x" + Windows.Substring(2) },
            new object?[] { "empty", string.Empty },
            new object?[] { "null", null },
        };

        [Theory]
        [MemberData(nameof(Refused))]
        public void TryParse_and_Parse_refuse_anything_but_64_lowercase_digits(string what, string? text)
        {
            Assert.False(BindingValue.TryParse(text, out _), what);
            if (text != null)
            {
                Assert.Throws<FormatException>(() => BindingValue.Parse(text));
            }
        }

        [Theory]
        [InlineData(31)]
        [InlineData(33)]
        public void FromBytes_refuses_another_length(int length) =>
            Assert.Throws<ArgumentException>(() => BindingValue.FromBytes(new byte[length]));
    }
}
