using System;
using System.ComponentModel;
using System.Runtime.InteropServices;

namespace Orv.NativeSupport
{
    /// <summary>
    /// A native library loaded by its full path, never through a search: the platform's loader
    /// given that one file, and its exports looked up by name.
    /// </summary>
    internal static unsafe partial class LibraryFile
    {
        /// <summary>Loads the library at <paramref name="path"/> (a full path).</summary>
        /// <exception cref="DllNotFoundException">The loader refused it; its message is in the exception.</exception>
        internal static IntPtr Load(string path)
        {
#if NET8_0_OR_GREATER
            // A full path: NativeLibrary then asks the loader for that file alone.
            return NativeLibrary.Load(path);
#else
            if (ModulePaths.IsWindows)
            {
                // LOAD_WITH_ALTERED_SEARCH_PATH: the DLL's own imports are looked for beside it.
                IntPtr module = LoadLibraryEx(path, IntPtr.Zero, 0x00000008);
                if (module == IntPtr.Zero)
                {
                    throw new DllNotFoundException(path + ": " + new Win32Exception(Marshal.GetLastWin32Error()).Message);
                }

                return module;
            }

            // mono on Linux and macOS.
            IntPtr handle = DlOpen(path, 2);  // RTLD_NOW
            if (handle == IntPtr.Zero)
            {
                throw new DllNotFoundException(Marshal.PtrToStringAnsi(DlError()) ?? path);
            }

            return handle;
#endif
        }

        /// <summary>The address of the export <paramref name="name"/>, or zero when the library has none.</summary>
        internal static IntPtr Export(IntPtr library, string name)
        {
#if NET8_0_OR_GREATER
            IntPtr address;
            return NativeLibrary.TryGetExport(library, name, out address) ? address : IntPtr.Zero;
#else
            return ModulePaths.IsWindows ? GetProcAddress(library, name) : DlSym(library, name);
#endif
        }

#if !NET8_0_OR_GREATER
        [DllImport("kernel32.dll", EntryPoint = "LoadLibraryExW", CharSet = CharSet.Unicode, ExactSpelling = true, SetLastError = true)]
        private static extern IntPtr LoadLibraryEx(string path, IntPtr reserved, uint flags);

        [DllImport("kernel32.dll", CharSet = CharSet.Ansi, ExactSpelling = true, BestFitMapping = false, ThrowOnUnmappableChar = true)]
        private static extern IntPtr GetProcAddress(IntPtr module, string name);

        [DllImport("libdl.so.2", EntryPoint = "dlopen", CharSet = CharSet.Ansi, BestFitMapping = false, ThrowOnUnmappableChar = true)]
        private static extern IntPtr DlOpen(string path, int flags);

        [DllImport("libdl.so.2", EntryPoint = "dlsym", CharSet = CharSet.Ansi, BestFitMapping = false, ThrowOnUnmappableChar = true)]
        private static extern IntPtr DlSym(IntPtr handle, string name);

        [DllImport("libdl.so.2", EntryPoint = "dlerror")]
        private static extern IntPtr DlError();
#endif
    }
}
