using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text;
using Xunit;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// The assembly through the replay library, loaded by its path and switched from machine to
    /// machine in this one process: every published reference machine, the shared comparison
    /// table, the code page of each machine, the loader's refusals.
    /// </summary>
    [Collection(ReplayCollection.Name)]
    public class ReplayTests
    {
        // Non-ASCII display texts, decoded by hand from the snapshots' byte texts with their code
        // page (FC is u with diaeresis and 80 the euro sign in 1252; C3 B6 is o with diaeresis in UTF-8).
        private static readonly Dictionary<string, string> DecodedTexts = new Dictionary<string, string>
        {
            { "code-page-1252-names/GetDisplayUserName", "J\u00FCrgen\u20AC" },
            { "code-page-1252-names/GetDisplayComputerName", "B\u00DCRO-7" },
            // Shift-JIS in code page 932: 93 8C 8B 9E is Tokyo, the 15 kanji of the user name an address in it.
            { "user-name-16-double-byte-characters/GetDisplayComputerName", "\u6771\u4EAC-PC" },
            { "user-name-15-double-byte-characters-and-one-ascii/GetDisplayUserName", "\u6771\u4EAC\u90FD\u5343\u4EE3\u7530\u533A\u4E38\u306E\u5185\u4E00\u4E01\u76EE\u4E8C\u756AA" },
            { "utf8-names/GetDisplayUserName", "J\u00F6rg\uFFFD" },
            { "utf8-names/GetDisplayComputerName", "\u00C5SA" },
        };

        private readonly ReplayLibrary replay;

        public ReplayTests(ReplayLibrary replay)
        {
            this.replay = replay;
        }

        public static IEnumerable<object[]> Cases()
        {
            var files = new List<string>(Directory.GetFiles(Repository.Path("reference", "cases"), "*.expected.json"));
            files.Add(Fixture("utf8-names.expected.json"));
            files.Sort(StringComparer.Ordinal);
            foreach (string file in files)
            {
                yield return new object[] { Path.GetFileName(file).Replace(".expected.json", string.Empty), file };
            }
        }

        public static IEnumerable<object[]> AcceptedRows()
        {
            foreach (Dictionary<string, object?> row in Json.Rows(StoredTextTests.Table, "accepted"))
            {
                yield return new object[] { (string)row["name"]! };
            }
        }

        [Theory]
        [MemberData(nameof(Cases))]
        public void Every_reference_machine_reads_as_published(string name, string expectedFile)
        {
            NativeSupportLibrary library = this.replay.On(expectedFile.Replace(".expected.json", ".snapshot.json"));
            MachineValues all = library.ReadAll();
            var problems = new List<string>();
            foreach (KeyValuePair<string, object?> published in Json.ReadObject(expectedFile))
            {
                string want = Published(published.Key, published.Value);
                string single = Read(library, name, published.Key, problems);
                string fromAll = FromReadAll(all, published.Key);
                if (single != want || fromAll != want)
                {
                    problems.Add(published.Key + ": published " + want + ", read " + single + ", ReadAll " + fromAll);
                }
            }

            foreach (DisplayComponent component in Components.Displays)
            {
                DisplayText? alone = library.ReadDisplay(component);
                if (alone != null && alone.CodePage != all.GetDisplay(component)?.CodePage)
                {
                    problems.Add(ComponentNames.ExportName(component) + ": code page " + alone.CodePage + " alone, " + all.GetDisplay(component)?.CodePage + " in ReadAll");
                }
            }

            Assert.True(problems.Count == 0, string.Join("; ", problems));
        }

        [Theory]
        [MemberData(nameof(AcceptedRows))]
        public void The_shared_comparison_table_against_its_recorded_machines(string name)
        {
            Dictionary<string, object?> row = Json.Rows(StoredTextTests.Table, "accepted").Single(r => (string)r["name"]! == name);
            string stored = (string)row["stored"]!;
            BindingValues values = BindingValues.ParseStoredText(stored);
            Assert.Equal(stored, values.ToStoredText());

            string snapshot = Path.GetFullPath(Path.Combine(Repository.Path("reference", "comparison"), (string)row["snapshot"]!));
            BindingComparison comparison = BindingComparison.Compare(values, this.replay.On(snapshot).ReadBindings());
            var states = (Dictionary<string, object?>)row["states"]!;
            var problems = new List<string>();
            foreach (BindingComponent component in Components.Bindings)
            {
                string export = ComponentNames.ExportName(component);
                states.TryGetValue(export, out object? want);
                string got = BindingComparison.StateName(comparison[component]);
                if ((string?)want != got)
                {
                    problems.Add(export + " " + got + ", expected " + (want ?? "nothing"));
                }
            }

            if (states.Count != Components.Bindings.Count)
            {
                problems.Add("the row names " + states.Count + " states");
            }

            if (row.TryGetValue("policies", out object? policies))
            {
                foreach (object? item in (object?[])policies!)
                {
                    var policy = (Dictionary<string, object?>)item!;
                    bool satisfied = StoredTextTests.PolicyOf(policy).IsSatisfiedBy(comparison);
                    if (satisfied != (bool)policy["satisfied"]!)
                    {
                        problems.Add("policy " + policy["minimumEqual"] + " [" + string.Join(",", (object?[])policy["required"]!) + "] gives " + satisfied);
                    }
                }
            }

            Assert.True(problems.Count == 0, name + ": " + string.Join("; ", problems));
        }

        [Fact]
        public void One_object_switching_machines_decodes_each_with_its_own_code_page()
        {
            NativeSupportLibrary library = this.replay.On(Fixture("utf8-names.snapshot.json"));
            Assert.True(library.IsReplay);
            DisplayText? utf8 = library.ReadDisplay(DisplayComponent.UserName);
            Assert.Equal(65001, utf8?.CodePage);

            this.replay.OnCase("code-page-1252-names");
            DisplayText? western = library.ReadDisplay(DisplayComponent.UserName);
            Assert.Equal(1252, western?.CodePage);
            Assert.Equal("J\u00FCrgen\u20AC", western?.Text);
            Assert.Equal(1252, library.ReadAll().GetDisplay(DisplayComponent.ComputerName)?.CodePage);
        }

        [Fact]
        public void A_snapshot_the_loader_rejects_keeps_the_machine_before_and_says_why()
        {
            NativeSupportLibrary library = this.replay.OnCase("office-desktop");
            string before = library.ReadBindings().ToStoredText();
            string missing = Path.Combine(Path.GetTempPath(), "orv-no-such-snapshot-" + Guid.NewGuid().ToString("N") + ".json");
            var e = Assert.Throws<ArgumentException>(() => library.LoadSnapshot(missing));
            Assert.Contains(missing, e.Message, StringComparison.Ordinal);
            Assert.Equal(before, library.ReadBindings().ToStoredText());
        }

        [Fact]
        public void Eight_threads_reading_at_once_each_get_what_one_thread_alone_gets()
        {
            NativeSupportLibrary library = this.replay.OnCase("office-desktop");
            string alone = Summary(library.ReadAll());
            var results = new string[8];
            var threads = new System.Threading.Thread[results.Length];
            for (int i = 0; i < threads.Length; i++)
            {
                int index = i;
                threads[i] = new System.Threading.Thread(() =>
                {
                    var text = new StringBuilder();
                    for (int round = 0; round < 20; round++)
                    {
                        string summary = Summary(library.ReadAll());
                        if (summary != alone)
                        {
                            text.Append("round " + round + ": " + summary);
                        }
                    }

                    results[index] = text.ToString();
                });
            }

            foreach (var thread in threads)
            {
                thread.Start();
            }

            foreach (var thread in threads)
            {
                thread.Join();
            }

            Assert.Equal(string.Empty, string.Concat(results));
        }

        internal static string Fixture(string name) => Repository.Path("dotnet", "tests", "fixtures", name);

        private static string Summary(MachineValues values)
        {
            var text = new StringBuilder(values.Bindings.ToStoredText());
            foreach (DisplayComponent component in Components.Displays)
            {
                DisplayText? display = values.GetDisplay(component);
                text.Append(display == null ? "null" : Hex.Of(display.GetBytes()) + " " + display.Text + " " + display.CodePage).Append('\n');
            }

            return text.Append(values.VirtualMachineFlag).ToString();
        }

        // The published form: a binding's hex or null; a display text's bytes up to its first
        // zero (the expected files keep the user name's terminating zero), or null when none.
        private static string Published(string export, object? value)
        {
            if (value == null)
            {
                return "null";
            }

            string text = Convert.ToString(value, System.Globalization.CultureInfo.InvariantCulture)!;
            if (!export.StartsWith("GetDisplay", StringComparison.Ordinal))
            {
                return text;
            }

            for (int i = 0; i < text.Length; i += 2)
            {
                if (text.Substring(i, 2) == "00")
                {
                    text = text.Substring(0, i);
                    break;
                }
            }

            return text.Length == 0 ? "null" : text;
        }

        // Reads one export through the public API, in the form the expected files publish it.
        private static string Read(NativeSupportLibrary library, string caseName, string export, List<string> problems)
        {
            BindingComponent binding;
            if (ComponentNames.TryParseBinding(export, out binding))
            {
                BindingValue? value = library.ReadBinding(binding);
                return value.HasValue ? value.Value.ToString() : "null";
            }

            foreach (DisplayComponent component in Components.Displays)
            {
                if (ComponentNames.ExportName(component) == export)
                {
                    DisplayText? text = library.ReadDisplay(component);
                    if (text == null)
                    {
                        return "null";
                    }

                    CheckText(caseName + "/" + export, text, problems);
                    return Hex.Of(text.GetBytes())!;
                }
            }

            if (export == "IsVirtualMachine")
            {
                uint flag = library.ReadVirtualMachineFlag();
                if (library.IsVirtualMachine() != (flag != 0))
                {
                    problems.Add("IsVirtualMachine: the boolean does not follow the flag " + flag);
                }

                return flag.ToString(System.Globalization.CultureInfo.InvariantCulture);
            }

            throw new InvalidOperationException("the expected file names an unknown export " + export);
        }

        private static string FromReadAll(MachineValues all, string export)
        {
            BindingComponent binding;
            if (ComponentNames.TryParseBinding(export, out binding))
            {
                BindingValue? value = all.Bindings[binding];
                return value.HasValue ? value.Value.ToString() : "null";
            }

            foreach (DisplayComponent component in Components.Displays)
            {
                if (ComponentNames.ExportName(component) == export)
                {
                    return Hex.Of(all.GetDisplay(component)?.GetBytes()) ?? "null";
                }
            }

            return all.VirtualMachineFlag.ToString(System.Globalization.CultureInfo.InvariantCulture);
        }

        private static void CheckText(string key, DisplayText text, List<string> problems)
        {
            byte[] bytes = text.GetBytes();
            string? want;
            if (!DecodedTexts.TryGetValue(key, out want))
            {
                foreach (byte b in bytes)
                {
                    if (b >= 0x80)
                    {
                        problems.Add(key + ": a non-ASCII text without a hand-decoded expectation");
                        break;
                    }
                }

                want = Encoding.ASCII.GetString(bytes);
            }

            if (text.Text != want)
            {
                problems.Add(key + ": text \"" + text.Text + "\", expected \"" + want + "\"");
            }
        }
    }
}
