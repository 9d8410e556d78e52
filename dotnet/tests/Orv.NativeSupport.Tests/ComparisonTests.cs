using System;
using System.Collections.Generic;
using Xunit;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// The text form, the states and the policy through the typed API, on values of our own and
    /// without a library; the shared table (StoredTextTests) holds the rejected texts and named policies.
    /// </summary>
    public class ComparisonTests
    {
        private const string A = "1a2f90a8e41e62c89e45194833af559a2e4fdcb8a527a22a0b5a4788bd0a96f6";
        private const string B = "e4add9345ef7117e8f4d0a51059632340a52914af90fd2d62b0924624b5f15b5";

        private static BindingValues Values(params string?[] eight)
        {
            var values = new Dictionary<BindingComponent, BindingValue>();
            for (int i = 0; i < eight.Length; i++)
            {
                if (eight[i] != null)
                {
                    values.Add((BindingComponent)i, BindingValue.Parse(eight[i]!));
                }
            }

            return new BindingValues(values);
        }

        [Fact]
        public void The_stored_text_is_nine_LF_lines_in_ordinal_order_none_for_no_value()
        {
            string expected = "orv-binding-values 1\nGetBindingBios " + A + "\nGetBindingHardDrive none\n"
                + "GetBindingMacAddress none\nGetBindingMotherBoard none\nGetBindingProcessor none\n"
                + "GetBindingUserName none\nGetBindingVideo none\nGetBindingWindows " + B + "\n";
            BindingValues values = Values(A, null, null, null, null, null, null, B);
            Assert.Equal(expected, values.ToStoredText());
            Assert.Equal(expected, BindingValues.ParseStoredText(expected).ToStoredText());
            // The stored text is asked for by name: ToString is not a second way to store values.
            Assert.DoesNotContain("orv-binding-values", values.ToString(), StringComparison.Ordinal);
        }

        [Fact]
        public void The_five_states()
        {
            BindingValues stored = Values(A, A, A, null, null, A, A, A);
            BindingValues current = Values(A, B, null, B, null, A, A, A);
            BindingComparison comparison = BindingComparison.Compare(stored, current);
            Assert.Equal(
                "GetBindingBios equal\nGetBindingHardDrive changed\nGetBindingMacAddress gone\nGetBindingMotherBoard new\n"
                + "GetBindingProcessor none\nGetBindingUserName equal\nGetBindingVideo equal\nGetBindingWindows equal\n",
                comparison.ToString());
            Assert.Equal(4, comparison.EqualCount);
            Assert.False(comparison.IsUnchanged, "changed, gone and new are changes");
            Assert.True(BindingComparison.Compare(Values(null, A), Values(null, A)).IsUnchanged, "equal and none are not");
        }

        [Fact]
        public void A_policy_never_counts_none_as_equal_and_required_components_must_be_equal()
        {
            BindingComparison comparison = BindingComparison.Compare(Values(A, null, A), Values(A, null, B));
            Assert.True(new MatchPolicy(1).IsSatisfiedBy(comparison), "one equal, one asked");
            Assert.False(new MatchPolicy(2).IsSatisfiedBy(comparison), "none counted as equal");
            Assert.False(new MatchPolicy(0, BindingComponent.HardDrive).IsSatisfiedBy(comparison), "a required none");
            Assert.False(new MatchPolicy(0, BindingComponent.MacAddress).IsSatisfiedBy(comparison), "a required changed one");
            Assert.True(new MatchPolicy(0, BindingComponent.Bios).IsSatisfiedBy(comparison), "a required equal one");
        }

        // The shared table covers policies given by export name; these are given as values.
        [Fact]
        public void Components_given_as_values_are_refused_with_the_shared_messages()
        {
            Assert.Equal("component \"GetBindingVideo\" is named twice",
                Assert.Throws<ArgumentException>(() => new MatchPolicy(0, BindingComponent.Video, BindingComponent.Video)).Message);
            Assert.Equal("unknown component \"8\"", Assert.Throws<ArgumentException>(() => new MatchPolicy(0, (BindingComponent)8)).Message);
            Assert.Equal("minimumEqual must be from 0 to 8", Assert.Throws<ArgumentException>(() => new MatchPolicy(9)).Message);
        }

        // orvprobe and the Python package judge the names one after another, so a policy file
        // with two faults gets the same message from every reader.
        [Theory]
        [InlineData("component \"GetBindingBios\" is named twice", "GetBindingBios", "GetBindingBios", "Bios")]
        [InlineData("unknown component \"Bios\"", "GetBindingBios", "Bios", "GetBindingBios")]
        public void Of_two_faulty_names_the_first_in_the_list_is_reported(string message, params string[] names) =>
            Assert.Equal(message, Assert.Throws<ArgumentException>(() => MatchPolicy.FromExportNames(0, names)).Message);
    }
}
