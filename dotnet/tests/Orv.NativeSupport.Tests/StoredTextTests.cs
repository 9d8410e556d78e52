using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text;
using Xunit;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// The stored text on the repository's shared table of cases (reference/comparison/cases.json),
    /// which the probe's and the Python package's tests read too: every reader gives the same
    /// messages and policy answers. The accepted rows, compared with recorded machines, are in
    /// <see cref="ReplayTests"/>.
    /// </summary>
    public class StoredTextTests
    {
        internal static Dictionary<string, object?> Table { get; } = Json.ReadObject(Repository.Path("reference", "comparison", "cases.json"));

        public static IEnumerable<object[]> Rejected()
        {
            foreach (Dictionary<string, object?> row in Json.Rows(Table, "rejected"))
            {
                yield return new object[] { (string)row["name"]!, (string)row["text"]!, (string)row["message"]! };
            }
        }

        public static IEnumerable<object[]> InvalidPolicies()
        {
            int index = 0;
            foreach (Dictionary<string, object?> row in Json.Rows(Table, "invalidPolicies"))
            {
                yield return new object[] { index++, (string)row["message"]! };
            }
        }

        [Theory]
        [MemberData(nameof(Rejected))]
        public void A_rejected_text_gets_the_shared_message_as_bytes_and_as_a_string(string name, string text, string message)
        {
            // The string is read as the bytes a file of it holds: a byte-order mark or a letter
            // outside ASCII is reported by its UTF-8 bytes, as the probe and Python report it.
            var asBytes = Assert.Throws<FormatException>(() => BindingValues.ParseStoredText(new UTF8Encoding(false).GetBytes(text)));
            Assert.True(message == asBytes.Message, name + " (bytes): " + asBytes.Message);
            var asString = Assert.Throws<FormatException>(() => BindingValues.ParseStoredText(text));
            Assert.True(message == asString.Message, name + " (string): " + asString.Message);
        }

        [Theory]
        [MemberData(nameof(InvalidPolicies))]
        public void An_invalid_policy_gets_the_shared_message(int index, string message)
        {
            Dictionary<string, object?> row = Json.Rows(Table, "invalidPolicies").ElementAt(index);
            Assert.Equal(message, Assert.Throws<ArgumentException>(() => PolicyOf(row)).Message);
        }

        private const string TooLarge = "larger than 64 KiB, not a stored text";

        [Fact]
        public void A_text_over_64_KiB_is_refused_with_the_shared_message_by_every_reader()
        {
            Assert.Equal(TooLarge, Assert.Throws<FormatException>(() => BindingValues.ParseStoredText(new string('a', 65537))).Message);
            Assert.Equal(TooLarge, Assert.Throws<FormatException>(() => BindingValues.ParseStoredText(new byte[65537])).Message);
            // 64 KiB exactly is a text like any other, refused for what it holds.
            Assert.StartsWith("line 1: ", Assert.Throws<FormatException>(() => BindingValues.ParseStoredText(new byte[65536])).Message, StringComparison.Ordinal);
            // A string of 64 Ki characters is more bytes than that once any of them is not ASCII.
            Assert.Equal(TooLarge, Assert.Throws<FormatException>(() => BindingValues.ParseStoredText("\u00E9" + new string('a', 65535))).Message);
        }

        [Fact]
        public void A_file_is_refused_by_its_path_and_the_same_message_reading_no_more_than_64_KiB()
        {
            string folder = Path.Combine(Path.GetTempPath(), "orv-stored-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            try
            {
                string large = Path.Combine(folder, "large.txt");
                File.WriteAllBytes(large, new byte[65537]);
                Assert.Equal(large + ": " + TooLarge, Assert.Throws<FormatException>(() => BindingValues.ReadStoredTextFile(large)).Message);

                string wrong = Path.Combine(folder, "wrong.txt");
                File.WriteAllText(wrong, "orv-binding-values 2\n");
                Assert.Equal(wrong + ": line 1: version \"2\" is not supported (this reader knows version 1)",
                    Assert.Throws<FormatException>(() => BindingValues.ReadStoredTextFile(wrong)).Message);

                string stored = Path.Combine(folder, "stored.txt");
                string text = (string)Json.Rows(Table, "accepted").First()["stored"]!;
                File.WriteAllText(stored, text);
                Assert.Equal(text, BindingValues.ReadStoredTextFile(stored).ToStoredText());
            }
            finally
            {
                Directory.Delete(folder, true);
            }

            if (File.Exists("/dev/zero"))
            {
                // A file that never ends: refused after 64 KiB, not read until memory runs out.
                Assert.Equal("/dev/zero: " + TooLarge, Assert.Throws<FormatException>(() => BindingValues.ReadStoredTextFile("/dev/zero")).Message);
            }
        }

        internal static MatchPolicy PolicyOf(Dictionary<string, object?> row)
        {
            var names = new List<string>();
            foreach (object? name in (object?[])row["required"]!)
            {
                names.Add((string)name!);
            }

            return MatchPolicy.FromExportNames(Convert.ToInt32(row["minimumEqual"], System.Globalization.CultureInfo.InvariantCulture), names);
        }
    }
}
