using System;
using System.Collections.Generic;

namespace Orv.NativeSupport.Tests
{
    /// <summary>The text form, the five states and the policy on values of our own, without a DLL.</summary>
    internal static class ComparisonTests
    {
        private const string A = "1a2f90a8e41e62c89e45194833af559a2e4fdcb8a527a22a0b5a4788bd0a96f6";
        private const string B = "e4add9345ef7117e8f4d0a51059632340a52914af90fd2d62b0924624b5f15b5";

        private static BindingValues Values(params string[] eight)
        {
            var values = new Dictionary<BindingComponent, BindingValue>();
            for (int i = 0; i < eight.Length; i++)
            {
                if (eight[i] != null)
                {
                    values.Add((BindingComponent)i, BindingValue.Parse(eight[i]));
                }
            }

            return new BindingValues(values);
        }

        internal static void Run(Suite suite)
        {
            suite.Case("stored text: nine LF lines in ordinal order, none for no value", () =>
            {
                string expected = "orv-binding-values 1\nGetBindingBios " + A + "\nGetBindingHardDrive none\n"
                    + "GetBindingMacAddress none\nGetBindingMotherBoard none\nGetBindingProcessor none\n"
                    + "GetBindingUserName none\nGetBindingVideo none\nGetBindingWindows " + B + "\n";
                BindingValues values = Values(A, null, null, null, null, null, null, B);
                Check.Equal(expected, values.ToStoredText(), "text");
                Check.Equal(expected, BindingValues.ParseStoredText(expected).ToStoredText(), "read back");
            });

            string valid = Values(A, A, A, A, A, A, A, A).ToStoredText();
            string[][] rejected =
            {
                new[] { "CR LF line ends", valid.Replace("\n", "\r\n"), "line 1: byte 0x0D is not allowed (printable ASCII and LF only)" },
                new[] { "a non-ASCII character, as its first UTF-8 byte", valid.Replace("GetBindingVideo", "GetBindingVid\u00E9o"), "line 8: byte 0xC3 is not allowed (printable ASCII and LF only)" },
                new[] { "no final newline", valid.TrimEnd('\n'), "line 9: the last line does not end with a newline" },
                new[] { "upper-case hex", valid.Replace(A, A.ToUpperInvariant()), "line 2: GetBindingBios: the value is neither 64 lowercase hex digits nor none" },
                new[] { "two lines swapped", valid.Replace("GetBindingBios", "GetBindingX").Replace("GetBindingHardDrive", "GetBindingBios"), "line 2: expected \"GetBindingBios <value>\"" },
            };
            foreach (string[] row in rejected)
            {
                suite.Case("stored text rejected: " + row[0], () =>
                {
                    var e = Check.Throws<FormatException>(() => BindingValues.ParseStoredText(row[1]), "parse");
                    Check.Equal(row[2], e.Message, "message");
                });
            }

            suite.Case("comparison: the five states", () =>
            {
                BindingValues stored = Values(A, A, A, null, null, A, A, A);
                BindingValues current = Values(A, B, null, B, null, A, A, A);
                BindingComparison comparison = BindingComparison.Compare(stored, current);
                Check.Equal(
                    "GetBindingBios equal\nGetBindingHardDrive changed\nGetBindingMacAddress gone\nGetBindingMotherBoard new\n"
                    + "GetBindingProcessor none\nGetBindingUserName equal\nGetBindingVideo equal\nGetBindingWindows equal\n",
                    comparison.ToString(), "states");
                Check.Equal(4, comparison.EqualCount, "equal count");
                Check.True(!comparison.IsUnchanged, "changed, gone and new are changes");
                Check.True(BindingComparison.Compare(Values(null, A), Values(null, A)).IsUnchanged, "equal and none are not");
            });

            suite.Case("policy: none never counts as equal, required ones must be equal", () =>
            {
                BindingComparison comparison = BindingComparison.Compare(Values(A, null, A), Values(A, null, B));
                Check.True(new MatchPolicy(1).IsSatisfiedBy(comparison), "one equal, one asked");
                Check.True(!new MatchPolicy(2).IsSatisfiedBy(comparison), "none counted as equal");
                Check.True(!new MatchPolicy(0, BindingComponent.HardDrive).IsSatisfiedBy(comparison), "a required none");
                Check.True(!new MatchPolicy(0, BindingComponent.MacAddress).IsSatisfiedBy(comparison), "a required changed one");
                Check.True(new MatchPolicy(0, BindingComponent.Bios).IsSatisfiedBy(comparison), "a required equal one");
            });

            suite.Case("policy: invalid ones are refused with the shared messages", () =>
            {
                Check.Equal("minimumEqual must be from 0 to 8", Check.Throws<ArgumentException>(() => new MatchPolicy(-1), "-1").Message, "-1");
                Check.Equal("component \"GetBindingVideo\" is named twice",
                    Check.Throws<ArgumentException>(() => new MatchPolicy(0, BindingComponent.Video, BindingComponent.Video), "twice").Message, "twice");
                Check.Equal("unknown component \"8\"", Check.Throws<ArgumentException>(() => new MatchPolicy(0, (BindingComponent)8), "8").Message, "8");
                Check.Equal("unknown component \"getbindingvideo\"",
                    Check.Throws<ArgumentException>(() => MatchPolicy.FromExportNames(0, new[] { "getbindingvideo" }), "case").Message, "case");
            });
        }
    }
}
