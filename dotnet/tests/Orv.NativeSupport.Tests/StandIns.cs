using System;
using System.Collections.Generic;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// A library of the test's own making: each buffer export writes what the test scripted for
    /// its n-th call (hex, possibly past byte 31), and every call is written down in order.
    /// </summary>
    internal sealed unsafe class StandInExports : NativeExports
    {
        private readonly Dictionary<BufferExport, Func<int, string?>> scripts = new Dictionary<BufferExport, Func<int, string?>>();
        private readonly Dictionary<BufferExport, int> callCounts = new Dictionary<BufferExport, int>();

        internal StandInExports(List<string>? calls = null, bool isReplay = false)
        {
            this.Calls = calls ?? new List<string>();
            this.Replay = isReplay;
        }

        internal List<string> Calls { get; }

        internal bool Replay { get; }

        internal uint CodePage { get; set; } = 1252;

        internal uint Flag { get; set; }

        internal override string LibraryPath => "/stand-in/library";

        internal override bool IsReplay => this.Replay;

        /// <summary>The export writes these bytes on every call.</summary>
        internal StandInExports Writes(BufferExport export, string? hex) => this.Writes(export, _ => hex);

        /// <summary>The export writes, on call n (from 0), the bytes the script gives (null: nothing).</summary>
        internal StandInExports Writes(BufferExport export, Func<int, string?> script)
        {
            this.scripts[export] = script;
            return this;
        }

        internal override void Call(BufferExport export, byte* buffer)
        {
            this.Calls.Add(export.ToString());
            int call;
            this.callCounts.TryGetValue(export, out call);
            this.callCounts[export] = call + 1;
            Func<int, string?>? script;
            string? hex = this.scripts.TryGetValue(export, out script) ? script(call) : null;
            if (hex != null)
            {
                byte[] bytes = Hex.Bytes(hex);
                for (int i = 0; i < bytes.Length; i++)
                {
                    buffer[i] = bytes[i];
                }
            }
        }

        internal override uint IsVirtualMachine()
        {
            this.Calls.Add("IsVirtualMachine");
            return this.Flag;
        }

        internal override uint AnsiCodePage()
        {
            this.Calls.Add("AnsiCodePage");
            return this.CodePage;
        }
    }

    /// <summary>Stands in for ole32: answers CoInitializeEx with a given HRESULT and writes down the calls.</summary>
    internal sealed class StandInApartment : IComApartment
    {
        private readonly int answer;

        internal StandInApartment(int answer, List<string>? calls = null)
        {
            this.answer = answer;
            this.Calls = calls ?? new List<string>();
        }

        internal List<string> Calls { get; }

        public int EnterMultithreaded()
        {
            this.Calls.Add("CoInitializeEx");
            return this.answer;
        }

        public void Leave() => this.Calls.Add("CoUninitialize");
    }
}
