using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// The stand-in library (tests/stand_in), scripted through a handle of the test's own to the
    /// file the package loaded: what each export writes, and how often each was called.
    /// </summary>
    internal sealed unsafe class StandInLibrary
    {
        private readonly IntPtr script;
        private readonly IntPtr calls;

        private StandInLibrary(string path)
        {
            this.Path = path;
            this.Library = NativeSupportLibrary.Load(path);
            IntPtr handle = LibraryFile.Load(path);
            this.script = LibraryFile.Export(handle, "OrvStandInScript");
            this.calls = LibraryFile.Export(handle, "OrvStandInCalls");
        }

#if !NET8_0_OR_GREATER
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        private delegate int TextCall(byte* text);
#endif

        internal static StandInLibrary Instance { get; } = new StandInLibrary(LibraryPath());

        internal string Path { get; }

        internal NativeSupportLibrary Library { get; }

        /// <summary>Scripts every export (and sets every call count to zero).</summary>
        internal void Script(string text)
        {
            if (Call(this.script, text) != 0)
            {
                throw new InvalidOperationException("the stand-in cannot read the script " + text);
            }
        }

        internal int Calls(string export) => Call(this.calls, export);

        private static int Call(IntPtr function, string text)
        {
            byte[] bytes = Encoding.ASCII.GetBytes(text + "\0");
            fixed (byte* start = bytes)
            {
#if NET8_0_OR_GREATER
                return ((delegate* unmanaged<byte*, int>)function)(start);
#else
                return Marshal.GetDelegateForFunctionPointer<TextCall>(function)(start);
#endif
            }
        }

        private static string LibraryPath()
        {
            string? path = Environment.GetEnvironmentVariable("ORV_STAND_IN_LIBRARY");
            if (string.IsNullOrEmpty(path))
            {
                throw new InvalidOperationException("set ORV_STAND_IN_LIBRARY to the stand-in library of the build (ctest does)");
            }

            return path!;
        }
    }
}
