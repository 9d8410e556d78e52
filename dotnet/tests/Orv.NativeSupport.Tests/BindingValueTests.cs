using System;

namespace Orv.NativeSupport.Tests
{
    internal static class BindingValueTests
    {
        // The office desktop's published Windows value (reference/cases/office-desktop.expected.json).
        private const string Windows = "e4add9345ef7117e8f4d0a51059632340a52914af90fd2d62b0924624b5f15b5";

        internal static void Run(Suite suite)
        {
            suite.Case("BindingValue: bytes, hex text and back, first byte first", () =>
            {
                BindingValue value = BindingValue.Parse(Windows);
                Check.Equal(Windows, value.ToString(), "hex text");
                Check.Equal(Windows, Hex.Of(value.ToByteArray()), "bytes");
                Check.Equal(0xE4, value.ToByteArray()[0], "byte 0");
                Check.Equal(0xB5, value.ToByteArray()[31], "byte 31");
                Check.True(value == BindingValue.FromBytes(Hex.Bytes(Windows)), "equal to the value of the same bytes");
            });

            suite.Case("BindingValue: values differing in one byte of each word are unequal", () =>
            {
                foreach (int index in new[] { 0, 7, 8, 15, 16, 23, 24, 31 })
                {
                    byte[] bytes = Hex.Bytes(Windows);
                    bytes[index] ^= 0x01;
                    BindingValue other = BindingValue.FromBytes(bytes);
                    Check.True(other != BindingValue.Parse(Windows) && !other.Equals((object)BindingValue.Parse(Windows)), "byte " + index);
                }
            });

            suite.Case("BindingValue: the caller's array is copied, in and out", () =>
            {
                byte[] bytes = Hex.Bytes(Windows);
                BindingValue value = BindingValue.FromBytes(bytes);
                bytes[0] = 0;
                value.ToByteArray()[1] = 0;
                Check.Equal(Windows, value.ToString(), "after both arrays changed");
            });

            string[][] refused =
            {
                new[] { "upper case", Windows.ToUpperInvariant() },
                new[] { "63 digits", Windows.Substring(1) },
                new[] { "65 digits", Windows + "0" },
                new[] { "a space after", Windows + " " },
                new[] { "a letter past f", "g" + Windows.Substring(1) },
                new[] { "a 0x prefix", "0x" + Windows.Substring(2) },
                new[] { "empty", string.Empty },
                new[] { "null", null },
            };
            foreach (string[] row in refused)
            {
                suite.Case("BindingValue.TryParse refuses " + row[0], () =>
                {
                    BindingValue value;
                    Check.True(!BindingValue.TryParse(row[1], out value), "accepted");
                    if (row[1] != null)
                    {
                        Check.Throws<FormatException>(() => BindingValue.Parse(row[1]), "Parse");
                    }
                });
            }

            suite.Case("BindingValue.FromBytes refuses 31 and 33 bytes", () =>
            {
                Check.Throws<ArgumentException>(() => BindingValue.FromBytes(new byte[31]), "31 bytes");
                Check.Throws<ArgumentException>(() => BindingValue.FromBytes(new byte[33]), "33 bytes");
            });
        }
    }
}
