namespace Orv.NativeSupport
{
    /// <summary>The eleven exports that write into a caller's buffer, numbered as the DLL orders them.</summary>
    internal enum BufferExport
    {
        GetBindingBios = 0,
        GetBindingHardDrive = 1,
        GetBindingMacAddress = 2,
        GetBindingMotherBoard = 3,
        GetBindingProcessor = 4,
        GetBindingUserName = 5,
        GetBindingVideo = 6,
        GetBindingWindows = 7,
        GetDisplayComputerName = 8,
        GetDisplayLocalIpV4 = 9,
        GetDisplayUserName = 10,
    }

    /// <summary>
    /// One loaded library's exports as the reads call them: the production DLL imported by name,
    /// a library loaded by its full path, or a test's stand-in.
    /// </summary>
    internal abstract unsafe class NativeExports
    {
        /// <summary>The file the exports are in, for messages.</summary>
        internal abstract string LibraryPath { get; }

        /// <summary>Whether the library is the replay build: it answers from a snapshot and needs no COM.</summary>
        internal abstract bool IsReplay { get; }

        /// <summary>Calls one buffer export once on <paramref name="buffer"/> (32 bytes and the guard after them).</summary>
        internal abstract void Call(BufferExport export, byte* buffer);

        /// <summary><c>IsVirtualMachine</c>: 0x80000000 or 0.</summary>
        internal abstract uint IsVirtualMachine();

        /// <summary>The ANSI code page the display texts are written in, asked now (never kept: a replay build may switch machines).</summary>
        internal abstract uint AnsiCodePage();
    }
}
