using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;

namespace Orv.NativeSupport.Tests
{
    internal static class ComScopeTests
    {
        // Stands in for ole32: answers CoInitializeEx with a given HRESULT and writes down the calls.
        private sealed class StandInApartment : IComApartment
        {
            private readonly int answer;

            internal StandInApartment(int answer)
            {
                this.answer = answer;
            }

            internal List<string> Calls { get; } = new List<string>();

            public int EnterMultithreaded()
            {
                this.Calls.Add("CoInitializeEx");
                return this.answer;
            }

            public void Leave() => this.Calls.Add("CoUninitialize");
        }

        private struct Row
        {
            internal string Name;
            internal int Answer;
            internal string Calls;
        }

        private static readonly Row[] Rows =
        {
            new Row { Name = "a thread without COM joins the MTA for the call and leaves it", Answer = 0, Calls = "CoInitializeEx read CoUninitialize" },
            new Row { Name = "a thread already in the MTA: the extra initialisation is balanced", Answer = 1, Calls = "CoInitializeEx read CoUninitialize" },
            new Row { Name = "a thread in an STA is read as it is, its COM left alone", Answer = unchecked((int)0x80010106), Calls = "CoInitializeEx read" },
            new Row { Name = "another success code is an initialisation to undo too", Answer = 2, Calls = "CoInitializeEx read CoUninitialize" },
        };

        internal static void Run(Suite suite)
        {
            foreach (Row row in Rows)
            {
                suite.Case("COM seam: " + row.Name, () =>
                {
                    var com = new StandInApartment(row.Answer);
                    string result = ComScope.Run(com, () =>
                    {
                        com.Calls.Add("read");
                        return "value";
                    });
                    Check.Equal("value", result, "result");
                    Check.Equal(row.Calls, string.Join(" ", com.Calls), "calls");
                });
            }

            suite.Case("COM seam: a read that throws still leaves the apartment it joined", () =>
            {
                var com = new StandInApartment(0);
                Check.Throws<OutOfMemoryException>(() => ComScope.Run<string>(com, () => { throw new OutOfMemoryException(); }), "read");
                Check.Equal("CoInitializeEx CoUninitialize", string.Join(" ", com.Calls), "calls");
            });

            foreach (int failure in new[] { unchecked((int)0x8007000E), unchecked((int)0x80070005), unchecked((int)0x80004005) })
            {
                // E_OUTOFMEMORY, E_ACCESSDENIED, E_FAIL: each runtime picks its own exception type.
                suite.Case("COM seam: CoInitializeEx failing with 0x" + failure.ToString("X8") + " is an error, never a read without COM", () =>
                {
                    var com = new StandInApartment(failure);
                    var e = Check.Throws<Exception>(() => ComScope.Run(com, () => { com.Calls.Add("read"); return 0; }), "read");
                    Check.Equal(failure, e.HResult, "the exception's HRESULT");
                    Check.Equal("CoInitializeEx", string.Join(" ", com.Calls), "calls");
                });
            }
        }
    }
}
