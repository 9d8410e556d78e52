using System.Runtime.InteropServices;

namespace Orv.NativeSupport
{
    /// <summary>The DLL's twelve exports and the few Windows calls this assembly makes, declared with their C types.</summary>
    internal static class NativeMethods
    {
        internal const string Library = "OrvNativeSupportX64.dll";

        // A byte[] is blittable: the marshaller pins it and passes its first element, so the DLL
        // writes straight into the managed array. Every array handed in holds 32 bytes.
        [DllImport(Library, ExactSpelling = true)]
        internal static extern void GetBindingBios([In, Out] byte[] buffer32);

        [DllImport(Library, ExactSpelling = true)]
        internal static extern void GetBindingHardDrive([In, Out] byte[] buffer32);

        [DllImport(Library, ExactSpelling = true)]
        internal static extern void GetBindingMacAddress([In, Out] byte[] buffer32);

        [DllImport(Library, ExactSpelling = true)]
        internal static extern void GetBindingMotherBoard([In, Out] byte[] buffer32);

        [DllImport(Library, ExactSpelling = true)]
        internal static extern void GetBindingProcessor([In, Out] byte[] buffer32);

        [DllImport(Library, ExactSpelling = true)]
        internal static extern void GetBindingUserName([In, Out] byte[] buffer32);

        [DllImport(Library, ExactSpelling = true)]
        internal static extern void GetBindingVideo([In, Out] byte[] buffer32);

        [DllImport(Library, ExactSpelling = true)]
        internal static extern void GetBindingWindows([In, Out] byte[] buffer32);

        [DllImport(Library, ExactSpelling = true)]
        internal static extern void GetDisplayComputerName([In, Out] byte[] buffer32);

        [DllImport(Library, ExactSpelling = true)]
        internal static extern void GetDisplayLocalIpV4([In, Out] byte[] buffer32);

        [DllImport(Library, ExactSpelling = true)]
        internal static extern void GetDisplayUserName([In, Out] byte[] buffer32);

        // C `unsigned int`, 0x80000000 or 0: a bool return would read 0x80000000 as false.
        [DllImport(Library, ExactSpelling = true)]
        internal static extern uint IsVirtualMachine();

        // Only the replay library (recorded machines, for tests) has this export; the real DLL
        // never does, which is how the two are told apart.
        [DllImport(Library, ExactSpelling = true)]
        internal static extern uint OrvReplayAnsiCodePage();

        [DllImport("kernel32.dll", ExactSpelling = true)]
        internal static extern uint GetACP();

        [DllImport("ole32.dll", ExactSpelling = true)]
        internal static extern int CoInitializeEx(System.IntPtr reserved, uint coInit);

        [DllImport("ole32.dll", ExactSpelling = true)]
        internal static extern void CoUninitialize();
    }
}
