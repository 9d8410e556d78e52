using System;
using System.IO;
using System.Text;

namespace Orv.NativeSupport
{
    /// <summary>
    /// The reads of <see cref="Machine"/> through a library the caller names by its full path:
    /// for tests, where that library is usually the replay build, which answers from a recorded
    /// machine (<c>OrvNativeSupportReplay.dll</c> on Windows, <c>libOrvNativeSupportReplay.so</c>
    /// on Linux) and can switch machines.
    /// </summary>
    /// <remarks>
    /// <para>
    /// A production read uses <see cref="Machine"/>, which loads only the real DLL. This class
    /// is the one way to read through another library; it loads nothing by name and searches no
    /// folder. On .NET 8 and later it works on Windows and Linux; the .NET Framework build loads
    /// the file on Windows and, under mono, on Linux.
    /// </para>
    /// <para>
    /// The library stays loaded for the life of the process. A replay build's machine is one per
    /// process: <see cref="LoadSnapshot(string)"/> switches it for every object bound to that
    /// file. Every read asks for the code page afresh, so a switch is never decoded with the
    /// machine before.
    /// </para>
    /// </remarks>
    public sealed class NativeSupportLibrary
    {
        private readonly LoadedExports exports;
        private readonly MachineReader reader;

        private NativeSupportLibrary(LoadedExports exports)
        {
            this.exports = exports;
            this.reader = MachineReader.For(exports);
        }

        /// <summary>The full path the library was loaded from.</summary>
        public string LibraryPath => this.exports.LibraryPath;

        /// <summary>Whether the library is the replay build (it has <c>OrvReplayAnsiCodePage</c> and <c>OrvReplayLoadSnapshot</c>).</summary>
        public bool IsReplay => this.exports.IsReplay;

        /// <summary>Loads the library at <paramref name="path"/>.</summary>
        /// <param name="path">A full path (a relative one or a bare name is refused: it would let a search choose the file).</param>
        /// <returns>The library, its twelve exports looked up.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="path"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="path"/> is not a full path.</exception>
        /// <exception cref="PlatformNotSupportedException">The process is not 64-bit.</exception>
        /// <exception cref="DllNotFoundException">The loader refused the file; its message says why.</exception>
        /// <exception cref="EntryPointNotFoundException">The file lacks one of the twelve exports.</exception>
        public static NativeSupportLibrary Load(string path)
        {
            if (path == null)
            {
                throw new ArgumentNullException(nameof(path));
            }

            if (!Path.IsPathRooted(path))
            {
                throw new ArgumentException("the library is loaded by its full path, not \"" + path + "\"", nameof(path));
            }

            ProductionLibrary.RequireSixtyFourBit(IntPtr.Size);
            string fullPath = Path.GetFullPath(path);
            return new NativeSupportLibrary(new LoadedExports(fullPath, LibraryFile.Load(fullPath)));
        }

        /// <summary>The replay build only: answer from the snapshot at <paramref name="snapshotPath"/> from now on.</summary>
        /// <param name="snapshotPath">The snapshot file (docs/snapshot-format.md).</param>
        /// <exception cref="ArgumentNullException"><paramref name="snapshotPath"/> is null.</exception>
        /// <exception cref="InvalidOperationException">The library is not the replay build.</exception>
        /// <exception cref="ArgumentException">The replay build rejected the file; the message is its loader's, and the machine loaded before stays.</exception>
        public void LoadSnapshot(string snapshotPath)
        {
            if (snapshotPath == null)
            {
                throw new ArgumentNullException(nameof(snapshotPath));
            }

            if (!this.IsReplay)
            {
                throw new InvalidOperationException(this.LibraryPath + " is not the replay build: it loads no snapshot");
            }

            string? problem = this.exports.LoadSnapshot(new UTF8Encoding(false).GetBytes(snapshotPath + "\0"));
            if (problem != null)
            {
                throw new ArgumentException(problem);
            }
        }

        /// <summary>Every value, as <see cref="Machine.ReadAll"/> reads it.</summary>
        /// <returns>The values.</returns>
        /// <exception cref="InvalidOperationException">An export wrote past the 32 bytes of its buffer.</exception>
        public MachineValues ReadAll() => this.reader.ReadAll();

        /// <summary>The eight binding values, as <see cref="Machine.ReadBindings"/> reads them.</summary>
        /// <returns>The values.</returns>
        /// <exception cref="InvalidOperationException">An export wrote past the 32 bytes of its buffer.</exception>
        public BindingValues ReadBindings() => this.reader.ReadBindings();

        /// <summary>One binding value, as <see cref="Machine.ReadBinding"/> reads it.</summary>
        /// <param name="component">The component.</param>
        /// <returns>Its value, or null when the library wrote none.</returns>
        /// <exception cref="ArgumentOutOfRangeException">The value is not a defined component.</exception>
        /// <exception cref="InvalidOperationException">The export wrote past the 32 bytes of its buffer.</exception>
        public BindingValue? ReadBinding(BindingComponent component) => this.reader.ReadBinding(component);

        /// <summary>One display text, as <see cref="Machine.ReadDisplay"/> reads it.</summary>
        /// <param name="component">The text wanted.</param>
        /// <returns>The text, or null when the library wrote nothing.</returns>
        /// <exception cref="ArgumentOutOfRangeException">The value is not a defined component.</exception>
        /// <exception cref="InvalidOperationException">The export wrote past the 32 bytes of its buffer.</exception>
        public DisplayText? ReadDisplay(DisplayComponent component) => this.reader.ReadDisplay(component);

        /// <summary>The library's hypervisor flag as it gives it.</summary>
        /// <returns>0x80000000 when a hypervisor is announced, else 0.</returns>
        [CLSCompliant(false)]
        public uint ReadVirtualMachineFlag() => this.reader.ReadVirtualMachineFlag();

        /// <summary>Whether the library's hypervisor flag is set.</summary>
        /// <returns><c>true</c> when the flag is not zero.</returns>
        public bool IsVirtualMachine() => this.reader.ReadVirtualMachineFlag() != 0;
    }
}
