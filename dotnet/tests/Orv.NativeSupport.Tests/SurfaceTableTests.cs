using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Text;
using Xunit;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// The shared surface table (reference/surface/cases.json), which the Python package's tests
    /// run too: the same values, flags, "no value", code pages and messages from both packages.
    /// Values are compared in one text form: a binding's hex or null, a text's bytes, text and
    /// code page, the flag's number and boolean.
    /// </summary>
    [Collection(ReplayCollection.Name)]
    public class SurfaceTableTests
    {
        private static readonly string[] AllExports = Components.Bindings.Select(ComponentNames.ExportName)
            .Concat(Components.Displays.Select(ComponentNames.ExportName)).Concat(new[] { "IsVirtualMachine" }).ToArray();

        private static readonly Dictionary<string, object?> Table = Json.ReadObject(Repository.Path("reference", "surface", "cases.json"));

        private readonly ReplayLibrary replay;

        public SurfaceTableTests(ReplayLibrary replay)
        {
            this.replay = replay;
        }

        // Rows are named by their name alone, so that a failure reads as the row's name.
        public static IEnumerable<object[]> Rows(string member) =>
            Json.Rows(Table, member).Select(row => new object[] { member, (string)row["name"]! });

        private static Dictionary<string, object?> Row(string member, string name) =>
            Json.Rows(Table, member).Single(row => (string)row["name"]! == name);

        [Theory]
        [MemberData(nameof(Rows), "reads")]
        public void Reads_through_the_replay_build(string member, string name)
        {
            Dictionary<string, object?> row = Row(member, name);
            string snapshot = Path.GetFullPath(Path.Combine(Repository.Path("reference", "surface"), (string)row["snapshot"]!));
            NativeSupportLibrary library = this.replay.On(snapshot);
            var values = (Dictionary<string, object?>)row["values"]!;
            var problems = new List<string>();
            foreach (KeyValuePair<string, object?> value in values)
            {
                Compare(problems, "alone", value.Key, Expected(value.Key, value.Value), ReadAlone(library, value.Key));
            }

            if ((bool)row["readAll"]!)
            {
                Assert.Equal(AllExports.OrderBy(e => e, StringComparer.Ordinal), values.Keys.OrderBy(e => e, StringComparer.Ordinal));
                MachineValues all = library.ReadAll();
                foreach (KeyValuePair<string, object?> value in values)
                {
                    Compare(problems, "ReadAll", value.Key, Expected(value.Key, value.Value), FromReadAll(all, value.Key));
                }
            }

            Assert.True(problems.Count == 0, name + ": " + string.Join("; ", problems));
        }

        [Theory]
        [MemberData(nameof(Rows), "standIn")]
        public void Reads_through_the_stand_in_library(string member, string name)
        {
            Dictionary<string, object?> row = Row(member, name);
            StandInLibrary standIn = StandInLibrary.Instance;
            lock (standIn)
            {
                standIn.Script((string)row["script"]!);
                string read = (string)row["read"]!;
                Func<string, string>? value = null;
                Action readOnce = () =>
                {
                    if (read == "readAll")
                    {
                        MachineValues all = standIn.Library.ReadAll();
                        value = export => FromReadAll(all, export);
                    }
                    else
                    {
                        string alone = ReadAlone(standIn.Library, read);
                        value = _ => alone;
                    }
                };

                if (row.TryGetValue("error", out object? error))
                {
                    string message = Message((string)error!).Replace("{export}", (string)row["export"]!);
                    Assert.Equal(message, Assert.Throws<InvalidOperationException>(readOnce).Message);
                    return;
                }

                readOnce();
                var problems = new List<string>();
                foreach (string export in read == "readAll" ? AllExports : new[] { read })
                {
                    if (standIn.Calls(export) != 1)
                    {
                        problems.Add(export + " called " + standIn.Calls(export) + " times");
                    }
                }

                foreach (KeyValuePair<string, object?> expected in (Dictionary<string, object?>)row["values"]!)
                {
                    Compare(problems, read, expected.Key, Expected(expected.Key, expected.Value), value!(expected.Key));
                }

                Assert.True(problems.Count == 0, name + ": " + string.Join("; ", problems));
            }
        }

        [Theory]
        [MemberData(nameof(Rows), "storedTexts")]
        public void Stored_texts_as_bytes_as_a_string_and_as_a_file(string member, string name)
        {
            Dictionary<string, object?> row = Row(member, name);
            string text = new string(((string)row["byte"]!)[0], Convert.ToInt32(row["count"], CultureInfo.InvariantCulture));
            string message = (string)row["message"]!;
            Assert.Equal(message, Assert.Throws<FormatException>(() => BindingValues.ParseStoredText(Encoding.ASCII.GetBytes(text))).Message);
            Assert.Equal(message, Assert.Throws<FormatException>(() => BindingValues.ParseStoredText(text)).Message);
            string file = Path.Combine(Path.GetTempPath(), "orv-surface-" + Guid.NewGuid().ToString("N") + ".txt");
            try
            {
                File.WriteAllText(file, text);
                Assert.True(file + ": " + message == Assert.Throws<FormatException>(() => BindingValues.ReadStoredTextFile(file)).Message, name);
            }
            finally
            {
                File.Delete(file);
            }
        }

        [Fact]
        public void The_production_refusal_is_the_shared_message()
        {
            Assert.Equal(Message("replayBuildRefused").Replace("{path}", "/x/OrvNativeSupportReplay.dll"),
                ProductionLibrary.ReplayBuildRefused("/x/OrvNativeSupportReplay.dll").Message);
        }

        private static string Message(string name) => (string)((Dictionary<string, object?>)Table["messages"]!)[name]!;

        private static void Compare(List<string> problems, string how, string export, string expected, string actual)
        {
            if (expected != actual)
            {
                problems.Add(export + " (" + how + "): expected " + expected + ", got " + actual);
            }
        }

        private static string Expected(string export, object? value)
        {
            if (value == null)
            {
                return "null";
            }

            if (export == "IsVirtualMachine")
            {
                var flag = (Dictionary<string, object?>)value;
                return FlagForm(Convert.ToUInt32(flag["flag"], CultureInfo.InvariantCulture), (bool)flag["isVirtualMachine"]!);
            }

            if (export.StartsWith("GetDisplay", StringComparison.Ordinal))
            {
                var text = (Dictionary<string, object?>)value;
                return TextForm((string)text["bytes"]!, (string)text["text"]!, Convert.ToInt32(text["codePage"], CultureInfo.InvariantCulture));
            }

            return (string)value;
        }

        private static string ReadAlone(NativeSupportLibrary library, string export)
        {
            if (export == "IsVirtualMachine")
            {
                uint flag = library.ReadVirtualMachineFlag();
                return FlagForm(flag, flag != 0);
            }

            BindingComponent binding;
            if (ComponentNames.TryParseBinding(export, out binding))
            {
                return BindingForm(library.ReadBinding(binding));
            }

            return DisplayForm(library.ReadDisplay(Display(export)));
        }

        private static string FromReadAll(MachineValues all, string export)
        {
            if (export == "IsVirtualMachine")
            {
                return FlagForm(all.VirtualMachineFlag, all.IsVirtualMachine);
            }

            BindingComponent binding;
            return ComponentNames.TryParseBinding(export, out binding)
                ? BindingForm(all.Bindings[binding])
                : DisplayForm(all.GetDisplay(Display(export)));
        }

        private static DisplayComponent Display(string export) =>
            Components.Displays.Single(component => ComponentNames.ExportName(component) == export);

        private static string BindingForm(BindingValue? value) => value.HasValue ? value.Value.ToString() : "null";

        private static string DisplayForm(DisplayText? text) => text == null ? "null" : TextForm(Hex.Of(text.GetBytes())!, text.Text, text.CodePage);

        private static string TextForm(string bytes, string text, int codePage) =>
            "bytes " + bytes + ", text " + Check.Show(text) + ", code page " + codePage.ToString(CultureInfo.InvariantCulture);

        private static string FlagForm(uint flag, bool isVirtualMachine) =>
            "flag " + flag.ToString(CultureInfo.InvariantCulture) + ", " + (isVirtualMachine ? "true" : "false");
    }

    internal static class Check
    {
        /// <summary>A text with everything outside printable ASCII escaped, for messages.</summary>
        internal static string Show(string text)
        {
            var shown = new StringBuilder("\"");
            foreach (char c in text)
            {
                shown.Append(c >= 0x20 && c < 0x7F ? c.ToString() : "\\u" + ((int)c).ToString("X4", CultureInfo.InvariantCulture));
            }

            return shown.Append('"').ToString();
        }
    }
}
