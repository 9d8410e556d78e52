using System;
using System.Runtime.InteropServices;

namespace Orv.NativeSupport
{
    /// <summary>
    /// The Windows calls this assembly makes and, for .NET Framework, the production DLL's twelve
    /// exports imported by name (so loaded from this assembly's folder or System32 only). Every
    /// buffer export takes a pointer to a buffer of at least 32 bytes.
    /// </summary>
    /// <remarks>
    /// On .NET 8 and later the imports are generated at build time (<c>LibraryImport</c>): no
    /// marshalling stub is made at run time, so the assembly trims and compiles ahead of time.
    /// </remarks>
    internal static unsafe partial class NativeMethods
    {
        internal const string Library = "OrvNativeSupportX64.dll";

        // Only the replay build (recorded machines, for tests) has this export; the real DLL
        // never does, which is how a production read tells the two apart.
        internal const string ReplayMarker = "OrvReplayAnsiCodePage";

#if NET8_0_OR_GREATER
        // The DLL's own exports are called through the handle ProductionLibrary judged (LoadedExports).
        [LibraryImport("kernel32.dll")] internal static partial uint GetACP();

        [LibraryImport("ole32.dll")] internal static partial int CoInitializeEx(IntPtr reserved, uint coInit);

        [LibraryImport("ole32.dll")] internal static partial void CoUninitialize();
#else
        [DllImport(Library, ExactSpelling = true)] internal static extern void GetBindingBios(byte* buffer);
        [DllImport(Library, ExactSpelling = true)] internal static extern void GetBindingHardDrive(byte* buffer);
        [DllImport(Library, ExactSpelling = true)] internal static extern void GetBindingMacAddress(byte* buffer);
        [DllImport(Library, ExactSpelling = true)] internal static extern void GetBindingMotherBoard(byte* buffer);
        [DllImport(Library, ExactSpelling = true)] internal static extern void GetBindingProcessor(byte* buffer);
        [DllImport(Library, ExactSpelling = true)] internal static extern void GetBindingUserName(byte* buffer);
        [DllImport(Library, ExactSpelling = true)] internal static extern void GetBindingVideo(byte* buffer);
        [DllImport(Library, ExactSpelling = true)] internal static extern void GetBindingWindows(byte* buffer);
        [DllImport(Library, ExactSpelling = true)] internal static extern void GetDisplayComputerName(byte* buffer);
        [DllImport(Library, ExactSpelling = true)] internal static extern void GetDisplayLocalIpV4(byte* buffer);
        [DllImport(Library, ExactSpelling = true)] internal static extern void GetDisplayUserName(byte* buffer);

        // C `unsigned int`, 0x80000000 or 0: a bool return would read 0x80000000 as false.
        [DllImport(Library, ExactSpelling = true)] internal static extern uint IsVirtualMachine();

        // Declared only to be resolved (Marshal.Prelink), never called: the replay build ends
        // the process when a call needs a section its snapshot lacks.
        [DllImport(Library, EntryPoint = ReplayMarker, ExactSpelling = true)] internal static extern uint ReplayMarkerExport();

        [DllImport("kernel32.dll", ExactSpelling = true)] internal static extern uint GetACP();

        [DllImport("ole32.dll", ExactSpelling = true)] internal static extern int CoInitializeEx(IntPtr reserved, uint coInit);

        [DllImport("ole32.dll", ExactSpelling = true)] internal static extern void CoUninitialize();
#endif
    }
}
