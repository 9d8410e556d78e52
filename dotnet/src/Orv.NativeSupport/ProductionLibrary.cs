using System;
using System.IO;
using System.Runtime.InteropServices;

namespace Orv.NativeSupport
{
    /// <summary>
    /// The DLL that <see cref="Machine"/> reads: <c>OrvNativeSupportX64.dll</c> found by name
    /// beside this assembly or in System32 only. Opened once; a library that carries the replay
    /// build's export is refused before any value is read, on every read.
    /// </summary>
    internal static class ProductionLibrary
    {
        // PublicationOnly: an exception is not kept, so a DLL put in place later is found, and
        // a refused one is judged again (and refused) at every read.
        private static readonly Lazy<NativeExports> Current = new Lazy<NativeExports>(Open, System.Threading.LazyThreadSafetyMode.PublicationOnly);

        /// <summary>The production library of this process, after the 64-bit check.</summary>
        /// <exception cref="PlatformNotSupportedException">The process is not 64-bit.</exception>
        /// <exception cref="DllNotFoundException">The DLL is neither beside this assembly nor in the system folder.</exception>
        /// <exception cref="InvalidOperationException">The library found is the replay build.</exception>
        internal static NativeExports Get()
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

        /// <summary>The refusal of a production read given the replay build.</summary>
        internal static InvalidOperationException ReplayBuildRefused(string path) =>
            new InvalidOperationException(path + " is the replay build, which answers from a machine snapshot: it is for tests only, and a production read never loads it");

        private static NativeExports Open()
        {
#if NET8_0_OR_GREATER
            // One load by name from the two folders, and every read through that handle: no
            // import resolver elsewhere in the process can send the reads to a library other
            // than the one judged here.
            IntPtr handle;
            if (!NativeLibrary.TryLoad(NativeMethods.Library, typeof(ProductionLibrary).Assembly,
                    DllImportSearchPath.AssemblyDirectory | DllImportSearchPath.System32, out handle))
            {
                throw new DllNotFoundException(NativeMethods.Library + " is neither beside the Orv.NativeSupport assembly nor in the system folder");
            }

            IntPtr marker;
            bool isReplay = NativeLibrary.TryGetExport(handle, NativeMethods.ReplayMarker, out marker);
            IntPtr anyExport = isReplay ? marker : LibraryFile.Export(handle, "IsVirtualMachine");
            string path = ModulePaths.Of(handle, anyExport) ?? NativeMethods.Library;
            if (isReplay)
            {
                throw ReplayBuildRefused(path);
            }

            return new LoadedExports(path, handle);
#else
            // Prelink resolves an import (loading the DLL as the calls will) without calling it.
            Marshal.Prelink(typeof(NativeMethods).GetMethod(nameof(NativeMethods.IsVirtualMachine),
                System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static)!);
            string path = ModulePaths.OfLoaded(NativeMethods.Library)
                ?? Path.Combine(Path.GetDirectoryName(typeof(ProductionLibrary).Assembly.Location) ?? string.Empty, NativeMethods.Library);
            try
            {
                Marshal.Prelink(typeof(NativeMethods).GetMethod(nameof(NativeMethods.ReplayMarkerExport),
                    System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static)!);
            }
            catch (EntryPointNotFoundException)
            {
                return new ImportedExports(path);
            }

            throw ReplayBuildRefused(path);
#endif
        }
    }
}
