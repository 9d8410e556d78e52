using System;
using System.Runtime.InteropServices;

namespace Orv.NativeSupport
{
    /// <summary>
    /// Which library <c>OrvNativeSupportX64.dll</c> resolved to: the real DLL, or the replay
    /// library that answers from a recorded machine (tests). Found once, without calling either.
    /// </summary>
    internal sealed class LoadedLibrary
    {
        // PublicationOnly: a DllNotFoundException is not kept, so a DLL put in place later is found.
        private static readonly Lazy<LoadedLibrary> Current = new Lazy<LoadedLibrary>(Find, System.Threading.LazyThreadSafetyMode.PublicationOnly);

        private LoadedLibrary(bool isReplay)
        {
            this.IsReplay = isReplay;
        }

        /// <summary>The replay library: no COM calls, its own code page.</summary>
        internal bool IsReplay { get; }

        /// <summary>The library of this process, after the 64-bit check.</summary>
        /// <exception cref="PlatformNotSupportedException">The process is not 64-bit.</exception>
        internal static LoadedLibrary Get()
        {
            RequireSixtyFourBit(IntPtr.Size);
            return Current.Value;
        }

        /// <summary>Refuses a 32-bit process before anything loads the 64-bit DLL.</summary>
        /// <exception cref="PlatformNotSupportedException">The pointer size is not 8.</exception>
        internal static void RequireSixtyFourBit(int pointerSize)
        {
            if (pointerSize != 8)
            {
                throw new PlatformNotSupportedException(
                    "OrvNativeSupportX64.dll is a 64-bit DLL and this process is " + (8 * pointerSize)
                    + "-bit. Build the application for x64, or as AnyCPU with \"Prefer 32-bit\" turned off"
                    + " (<Prefer32Bit>false</Prefer32Bit>).");
            }
        }

        /// <summary>The ANSI code page the display texts are written in.</summary>
        internal int AnsiCodePage() =>
            (int)(this.IsReplay ? NativeMethods.OrvReplayAnsiCodePage() : NativeMethods.GetACP());

        private static LoadedLibrary Find()
        {
            // Prelink resolves the export without calling it: the replay library ends the
            // process when a call needs a section its snapshot lacks.
            try
            {
                Marshal.Prelink(typeof(NativeMethods).GetMethod(
                    nameof(NativeMethods.OrvReplayAnsiCodePage),
                    System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static));
                return new LoadedLibrary(true);
            }
            catch (EntryPointNotFoundException)
            {
                return new LoadedLibrary(false);
            }
        }
    }
}
