using System;
using System.Runtime.InteropServices;

namespace Orv.NativeSupport
{
    /// <summary>The file a loaded library came from, so that a message names the file itself.</summary>
    internal static unsafe partial class ModulePaths
    {
        private const int MaxPath = 32768;

        internal static bool IsWindows =>
#if NET8_0_OR_GREATER
            OperatingSystem.IsWindows();
#else
            Environment.OSVersion.Platform == PlatformID.Win32NT;
#endif

#if NET8_0_OR_GREATER
        /// <summary>The path of the library <paramref name="handle"/> (of which <paramref name="export"/> is an export), or null.</summary>
        internal static string? Of(IntPtr handle, IntPtr export)
        {
            if (IsWindows)
            {
                return FileNameOf(handle);
            }

            // dladdr names the shared object an address lies in.
            DlInfo info;
            return DlAddr(export, &info) != 0 && info.FileName != IntPtr.Zero ? Marshal.PtrToStringUTF8(info.FileName) : null;
        }

        [LibraryImport("kernel32.dll", EntryPoint = "GetModuleFileNameW")]
        private static partial uint GetModuleFileName(IntPtr module, char* name, uint size);

        [LibraryImport("libc.so.6", EntryPoint = "dladdr")]
        private static partial int DlAddr(IntPtr address, DlInfo* info);

        [StructLayout(LayoutKind.Sequential)]
        private struct DlInfo
        {
            internal IntPtr FileName;
            internal IntPtr FileBase;
            internal IntPtr SymbolName;
            internal IntPtr SymbolAddress;
        }
#else
        /// <summary>The path of the loaded library named <paramref name="name"/>, or null where it cannot be asked (mono on Linux).</summary>
        internal static string? OfLoaded(string name)
        {
            if (!IsWindows)
            {
                return null;
            }

            IntPtr module = GetModuleHandle(name);
            return module == IntPtr.Zero ? null : FileNameOf(module);
        }

        [DllImport("kernel32.dll", EntryPoint = "GetModuleHandleW", CharSet = CharSet.Unicode, ExactSpelling = true)]
        private static extern IntPtr GetModuleHandle(string name);

        [DllImport("kernel32.dll", EntryPoint = "GetModuleFileNameW", ExactSpelling = true)]
        private static extern uint GetModuleFileName(IntPtr module, char* name, uint size);
#endif

        /// <summary>GetModuleFileNameW of a module handle (Windows only), or null.</summary>
        internal static string? FileNameOf(IntPtr module)
        {
            var name = new char[MaxPath];
            fixed (char* start = name)
            {
                uint length = GetModuleFileName(module, start, (uint)name.Length);
                return length == 0 || length >= name.Length ? null : new string(start, 0, (int)length);
            }
        }
    }
}
