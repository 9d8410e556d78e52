using System;
using System.Collections.Generic;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// The text form, the states and the policy through the typed API, on values of our own and
    /// without a DLL; the shared table (StoredTextTests) holds the rejected texts and named policies.
    /// </summary>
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

            // The shared table covers policies given by export name; these are given as values.
            suite.Case("policy: components given as values are refused with the shared messages", () =>
            {
                Check.Equal("component \"GetBindingVideo\" is named twice",
                    Check.Throws<ArgumentException>(() => new MatchPolicy(0, BindingComponent.Video, BindingComponent.Video), "twice").Message, "twice");
                Check.Equal("unknown component \"8\"", Check.Throws<ArgumentException>(() => new MatchPolicy(0, (BindingComponent)8), "8").Message, "8");
                Check.Equal("minimumEqual must be from 0 to 8", Check.Throws<ArgumentException>(() => new MatchPolicy(9), "9").Message, "9");
            });

            // orvprobe and the Python package judge the names one after another, so a policy file
            // with two faults gets the same message from every reader.
            suite.Case("policy: of two faulty names, the first in the list is reported", () =>
            {
                Func<string[], string> refusal = names =>
                    Check.Throws<ArgumentException>(() => MatchPolicy.FromExportNames(0, names), string.Join(",", names)).Message;
                Check.Equal("component \"GetBindingBios\" is named twice", refusal(new[] { "GetBindingBios", "GetBindingBios", "Bios" }), "twice first");
                Check.Equal("unknown component \"Bios\"", refusal(new[] { "GetBindingBios", "Bios", "GetBindingBios" }), "unknown first");
            });
        }
    }
}
