using System;
using System.Collections.Generic;
using System.Linq;
using Xunit;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// The reads over a library of the test's own: one call per export, on 32 zeroed bytes and a
    /// guard after them; what a value, no value and a fault of the library are.
    /// </summary>
    public class OneCallReadsTests
    {
        private const string Value = "e4add9345ef7117e8f4d0a51059632340a52914af90fd2d62b0924624b5f15b5";

        public static IEnumerable<object?[]> BindingWrites => new[]
        {
            new object?[] { "32 bytes, a zero first and 0xFF last", "00" + Value.Substring(2, 60) + "ff", "00" + Value.Substring(2, 60) + "ff" },
            new object?[] { "16 bytes: the rest stays zero and is part of the value", Value.Substring(0, 32), Value.Substring(0, 32) + new string('0', 32) },
            new object?[] { "nothing written", null, null },
            new object?[] { "32 zero bytes written, which no digest gives", new string('0', 64), null },
        };

        public static IEnumerable<object?[]> DisplayWrites => new[]
        {
            new object?[] { "the bytes before the first zero", "61ff630062", "61ff63" },
            new object?[] { "all 32 bytes, no zero", new string('a', 64), new string('a', 64) },
            new object?[] { "a zero first", "0041", null },
            new object?[] { "nothing written", null, null },
        };

        [Theory]
        [MemberData(nameof(BindingWrites))]
        public void A_binding_value_is_the_32_bytes_or_none_when_all_are_zero(string what, string? written, string? expected)
        {
            var exports = new StandInExports().Writes(BufferExport.GetBindingVideo, written);
            BindingValue? value = Reader(exports).ReadBinding(BindingComponent.Video);
            Assert.True(expected == (value.HasValue ? value.Value.ToString() : null), what);
            Assert.Equal(new[] { "GetBindingVideo" }, exports.Calls);
        }

        [Theory]
        [MemberData(nameof(DisplayWrites))]
        public void A_display_text_is_the_bytes_before_the_first_zero_or_none(string what, string? written, string? expected)
        {
            var exports = new StandInExports().Writes(BufferExport.GetDisplayComputerName, written);
            DisplayText? text = Reader(exports).ReadDisplay(DisplayComponent.ComputerName);
            Assert.True(expected == Hex.Of(text?.GetBytes()), what);
        }

        public static IEnumerable<object[]> Overruns => new[]
        {
            new object[] { nameof(BufferExport.GetBindingHardDrive), Repeat("41", 33), "a 33rd byte" },
            new object[] { nameof(BufferExport.GetBindingHardDrive), Repeat("00", 63) + "41", "the last guard byte alone" },
            new object[] { nameof(BufferExport.GetDisplayUserName), Repeat("41", 32) + "00", "a terminating zero one byte too far" },
            new object[] { nameof(BufferExport.GetDisplayLocalIpV4), Repeat("41", 40), "a text run past its buffer" },
        };

        [Theory]
        [MemberData(nameof(Overruns))]
        public void A_library_that_writes_past_byte_31_is_refused_naming_the_export(string export, string written, string what)
        {
            var overrun = (BufferExport)Enum.Parse(typeof(BufferExport), export);
            MachineReader reader = Reader(AllWritten(new StandInExports()).Writes(overrun, written));
            var e = Assert.Throws<InvalidOperationException>(() => { reader.ReadAll(); });
            Assert.True(export + " wrote past the 32 bytes of its buffer" == e.Message, what + ": " + e.Message);
        }

        [Fact]
        public void ReadAll_calls_each_export_once_and_asks_the_code_page_once()
        {
            var exports = AllWritten(new StandInExports());
            Reader(exports).ReadAll();
            var expected = Enum.GetNames(typeof(BufferExport)).ToList();
            expected.Add("AnsiCodePage");
            expected.Add("IsVirtualMachine");
            Assert.Equal(expected, exports.Calls);
        }

        [Fact]
        public void A_text_written_on_one_call_only_is_simply_the_value_of_the_call_that_read_it()
        {
            // The IPv4 text of a resolver that answers now and then.
            var exports = AllWritten(new StandInExports()).Writes(BufferExport.GetDisplayLocalIpV4, call => call == 0 ? "31302e302e302e31" : null);
            MachineReader reader = Reader(exports);
            MachineValues first = reader.ReadAll();
            Assert.Equal("10.0.0.1", first.GetDisplay(DisplayComponent.LocalIpV4)?.Text);
            Assert.NotNull(first.Bindings[BindingComponent.Windows]);
            Assert.Null(reader.ReadDisplay(DisplayComponent.LocalIpV4));
        }

        [Fact]
        public void Every_text_of_a_read_is_decoded_in_the_library_code_page_whichever_text_is_not_ascii()
        {
            // A non-ASCII computer name before two ASCII texts: the last text read being ASCII
            // must not leave the first one undecoded.
            var exports = AllWritten(new StandInExports { CodePage = 1252 })
                .Writes(BufferExport.GetDisplayComputerName, "42dc524f2d37")
                .Writes(BufferExport.GetDisplayUserName, "616c69636500");
            MachineValues values = Reader(exports).ReadAll();
            Assert.Equal("B\u00DCRO-7", values.GetDisplay(DisplayComponent.ComputerName)?.Text);
            foreach (DisplayComponent component in Components.Displays)
            {
                Assert.Equal(1252, values.GetDisplay(component)?.CodePage);
            }
        }

        [Fact]
        public void A_text_has_the_same_code_page_from_ReadAll_and_from_ReadDisplay_ascii_or_not()
        {
            var exports = AllWritten(new StandInExports { CodePage = 1251 });
            MachineReader reader = Reader(exports);
            MachineValues all = reader.ReadAll();
            foreach (DisplayComponent component in Components.Displays)
            {
                Assert.Equal(all.GetDisplay(component)?.CodePage, reader.ReadDisplay(component)?.CodePage);
            }
        }

        [Fact]
        public void The_code_page_is_asked_on_every_read_never_kept()
        {
            var exports = AllWritten(new StandInExports { CodePage = 1252 }).Writes(BufferExport.GetDisplayUserName, "4afc7267656e00");
            MachineReader reader = Reader(exports);
            Assert.Equal("J\u00FCrgen", reader.ReadDisplay(DisplayComponent.UserName)?.Text);
            exports.CodePage = 65001;
            DisplayText? after = reader.ReadDisplay(DisplayComponent.UserName);
            Assert.Equal(65001, after?.CodePage);
            Assert.Equal("J\uFFFDrgen", after?.Text);
            Assert.Equal(65001, reader.ReadAll().GetDisplay(DisplayComponent.UserName)?.CodePage);
        }

        [Fact]
        public void No_text_written_asks_no_code_page()
        {
            var exports = new StandInExports();
            MachineValues values = Reader(exports).ReadAll();
            Assert.DoesNotContain("AnsiCodePage", exports.Calls);
            Assert.All(Components.Displays, component => Assert.Null(values.GetDisplay(component)));
        }

        [Theory]
        [InlineData(0x80000000u, true)]
        [InlineData(0u, false)]
        public void The_flag_is_the_library_number_and_a_boolean(uint flag, bool isVirtualMachine)
        {
            var exports = new StandInExports { Flag = flag };
            MachineReader reader = Reader(exports);
            MachineValues values = reader.ReadAll();
            Assert.Equal(flag, values.VirtualMachineFlag);
            Assert.Equal(isVirtualMachine, values.IsVirtualMachine);
            Assert.Equal(flag, reader.ReadVirtualMachineFlag());
        }

        private static string Repeat(string hex, int count) => string.Concat(Enumerable.Repeat(hex, count));

        internal static MachineReader Reader(StandInExports exports, IComApartment? com = null) => new MachineReader(exports, com);

        // A value for every export, so that a read has something in each place.
        internal static StandInExports AllWritten(StandInExports exports)
        {
            for (int i = 0; i < 8; i++)
            {
                exports.Writes((BufferExport)i, Value.Substring(2 * i) + Value.Substring(0, 2 * i));
            }

            return exports.Writes(BufferExport.GetDisplayComputerName, "4445534b2d30303432")
                .Writes(BufferExport.GetDisplayLocalIpV4, "31302e312e322e3432")
                .Writes(BufferExport.GetDisplayUserName, "616c69636500");
        }
    }
}
