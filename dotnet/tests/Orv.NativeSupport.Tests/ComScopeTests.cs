using System;
using System.Collections.Generic;
using Xunit;

namespace Orv.NativeSupport.Tests
{
    /// <summary>COM around the two WMI reads, with ole32 stood in for: what each HRESULT leads to, and which reads enter COM.</summary>
    public class ComScopeTests
    {
        public static IEnumerable<object[]> Answers => new[]
        {
            new object[] { "a thread without COM joins the MTA for the call and leaves it", 0, "CoInitializeEx read CoUninitialize" },
            new object[] { "a thread already in the MTA: the extra initialisation is balanced", 1, "CoInitializeEx read CoUninitialize" },
            new object[] { "a thread in an STA is read as it is, its COM left alone", unchecked((int)0x80010106), "CoInitializeEx read" },
            new object[] { "another success code is an initialisation to undo too", 2, "CoInitializeEx read CoUninitialize" },
        };

        [Theory]
        [MemberData(nameof(Answers))]
        public void Each_answer_of_CoInitializeEx_leaves_the_thread_as_it_was(string what, int answer, string calls)
        {
            var com = new StandInApartment(answer);
            string result = ComScope.Run(com, () =>
            {
                com.Calls.Add("read");
                return "value";
            });
            Assert.Equal("value", result);
            Assert.True(calls == string.Join(" ", com.Calls), what + ": " + string.Join(" ", com.Calls));
        }

        [Fact]
        public void A_read_that_throws_still_leaves_the_apartment_it_joined()
        {
            var com = new StandInApartment(0);
            Assert.Throws<OutOfMemoryException>(() => ComScope.Run<string>(com, () => throw new OutOfMemoryException()));
            Assert.Equal("CoInitializeEx CoUninitialize", string.Join(" ", com.Calls));
        }

        [Theory]
        [InlineData(unchecked((int)0x8007000E))]  // E_OUTOFMEMORY
        [InlineData(unchecked((int)0x80070005))]  // E_ACCESSDENIED
        [InlineData(unchecked((int)0x80004005))]  // E_FAIL
        public void A_failed_CoInitializeEx_is_an_error_never_a_read_without_COM(int failure)
        {
            // Each runtime picks its own exception type for the HRESULT.
            var com = new StandInApartment(failure);
            var e = Assert.ThrowsAny<Exception>(() => ComScope.Run(com, () => { com.Calls.Add("read"); return 0; }));
            Assert.Equal(failure, e.HResult);
            Assert.Equal("CoInitializeEx", string.Join(" ", com.Calls));
        }

        public static IEnumerable<object[]> BindingReads()
        {
            foreach (BindingComponent component in Components.Bindings)
            {
                bool wmi = component == BindingComponent.Bios || component == BindingComponent.MotherBoard;
                yield return new object[] { component, wmi };
            }
        }

        [Theory]
        [MemberData(nameof(BindingReads))]
        public void The_board_and_firmware_reads_and_only_they_run_inside_COM(BindingComponent component, bool usesWmi)
        {
            var calls = new List<string>();
            var exports = OneCallReadsTests.AllWritten(new StandInExports(calls));
            var reader = new MachineReader(exports, new StandInApartment(0, calls));
            reader.ReadBinding(component);
            string export = ComponentNames.ExportName(component);
            Assert.Equal(usesWmi ? "CoInitializeEx " + export + " CoUninitialize" : export, string.Join(" ", calls));

            calls.Clear();
            reader.ReadAll();
            int at = calls.IndexOf(export);
            bool insideCom = at > 0 && calls[at - 1] == "CoInitializeEx" && calls[at + 1] == "CoUninitialize";
            Assert.True(usesWmi == insideCom, "ReadAll: " + string.Join(" ", calls));
        }

        [Fact]
        public void The_replay_build_is_read_without_COM()
        {
            // Under mono and on Linux there is no ole32 to call; the replay build needs none.
            var calls = new List<string>();
            var exports = new StandInExports(calls, isReplay: true);
            MachineReader.For(exports).ReadBinding(BindingComponent.Bios);
            Assert.Equal("GetBindingBios", string.Join(" ", calls));
        }
    }
}
