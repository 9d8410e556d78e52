using System;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// The assembly over the replay library, on every published reference machine: each value
    /// the case publishes, no value where nothing was written, the texts decoded, the flag.
    /// </summary>
    internal static class ReplayTests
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

        internal static void Run(Suite suite, string repository, string fixtures)
        {
            var cases = new List<string>(Directory.GetFiles(Path.Combine(repository, "reference", "cases"), "*.expected.json"));
            cases.Add(Path.Combine(fixtures, "utf8-names.expected.json"));
            cases.Sort(StringComparer.Ordinal);
            foreach (string expectedFile in cases)
            {
                string name = Path.GetFileName(expectedFile).Replace(".expected.json", string.Empty);
                string snapshot = expectedFile.Replace(".expected.json", ".snapshot.json");
                suite.Case("replay " + name, () => CheckCase(name, snapshot, expectedFile));
            }

            suite.Case("replay: ReadAll gives what the single reads give", () =>
            {
                Replay.Load(Path.Combine(repository, "reference", "cases", "office-desktop.snapshot.json"));
                MachineValues all = Machine.ReadAll();
                BindingValues single = Machine.ReadBindings();
                Check.Equal(single.ToStoredText(), all.Bindings.ToStoredText(), "stored text");
                foreach (DisplayComponent component in ComponentNames.AllDisplays)
                {
                    Check.Equal(Machine.ReadDisplay(component).Text, all.GetDisplay(component).Text, ComponentNames.ExportName(component));
                }

                Check.Equal(Machine.IsVirtualMachine(), all.IsVirtualMachine, "flag");
            });

            suite.Case("replay: eight threads reading at once each get what one thread alone gets", () =>
            {
                Replay.Load(Path.Combine(repository, "reference", "cases", "office-desktop.snapshot.json"));
                string alone = Summary(Machine.ReadAll());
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
                            string summary = Summary(Machine.ReadAll());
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

                Check.Equal(string.Empty, string.Concat(results), "differing reads");
            });
        }

        private static string Summary(MachineValues values)
        {
            var text = new StringBuilder(values.Bindings.ToStoredText());
            foreach (DisplayComponent component in ComponentNames.AllDisplays)
            {
                DisplayText display = values.GetDisplay(component);
                text.Append(display == null ? "null" : Hex.Of(display.GetBytes()) + " " + display.Text).Append('\n');
            }

            return text.Append(values.IsVirtualMachine).ToString();
        }

        private static void CheckCase(string name, string snapshot, string expectedFile)
        {
            Replay.Load(snapshot);
            var expected = Json.ReadObject(expectedFile);
            var problems = new List<string>();
            foreach (KeyValuePair<string, object> published in expected)
            {
                string actual = Read(name, published.Key, problems);
                string want = published.Value == null ? "null" : Convert.ToString(published.Value, System.Globalization.CultureInfo.InvariantCulture);
                if (actual != want)
                {
                    problems.Add(published.Key + ": published " + want + ", read " + actual);
                }
            }

            if (problems.Count > 0)
            {
                throw new CheckFailed(string.Join("; ", problems));
            }
        }

        // Reads one export through the public API, in the form the expected files publish it.
        private static string Read(string caseName, string export, List<string> problems)
        {
            foreach (BindingComponent component in ComponentNames.AllBindings)
            {
                if (ComponentNames.ExportName(component) == export)
                {
                    BindingValue? value = Machine.ReadBinding(component);
                    return value.HasValue ? value.Value.ToString() : "null";
                }
            }

            foreach (DisplayComponent component in ComponentNames.AllDisplays)
            {
                if (ComponentNames.ExportName(component) == export)
                {
                    DisplayText text = Machine.ReadDisplay(component);
                    if (text == null)
                    {
                        return "null";
                    }

                    CheckText(caseName + "/" + export, text, problems);
                    return Hex.Of(text.GetBytes());
                }
            }

            if (export == "IsVirtualMachine")
            {
                uint flag = NativeMethods.IsVirtualMachine();
                if (Machine.IsVirtualMachine() != (flag != 0))
                {
                    problems.Add("IsVirtualMachine: the boolean does not follow the flag " + flag);
                }

                return flag.ToString(System.Globalization.CultureInfo.InvariantCulture);
            }

            throw new CheckFailed("the expected file names an unknown export " + export);
        }

        private static void CheckText(string key, DisplayText text, List<string> problems)
        {
            byte[] bytes = text.GetBytes();
            string want;
            if (!DecodedTexts.TryGetValue(key, out want))
            {
                int zero = Array.IndexOf(bytes, (byte)0);
                var before = new byte[zero < 0 ? bytes.Length : zero];
                Array.Copy(bytes, before, before.Length);
                foreach (byte b in before)
                {
                    if (b >= 0x80)
                    {
                        problems.Add(key + ": a non-ASCII text without a hand-decoded expectation");
                    }
                }

                want = Encoding.ASCII.GetString(before);
            }

            if (text.Text != want)
            {
                problems.Add(key + ": text " + Check.Show(text.Text) + ", expected " + Check.Show(want));
            }
        }
    }
}
