using System;
using System.Runtime.InteropServices;

namespace Orv.NativeSupport
{
    /// <summary>
    /// The exports of one loaded library, each looked up once: a library loaded by its full path
    /// (<see cref="NativeSupportLibrary"/>) and, on .NET 8 and later, the production DLL, whose
    /// reads then go through the very handle that was judged not to be the replay build.
    /// </summary>
    internal sealed unsafe class LoadedExports : NativeExports
    {
        private const int BufferExportCount = 11;

        private readonly IntPtr[] buffers;
        private readonly IntPtr isVirtualMachine;
        private readonly IntPtr replayCodePage;
        private readonly IntPtr replayLoadSnapshot;
#if !NET8_0_OR_GREATER
        private readonly BufferCall[] bufferCalls;
        private readonly UintCall isVirtualMachineCall;
        private readonly UintCall? replayCodePageCall;
        private readonly LoadSnapshotCall? replayLoadSnapshotCall;
#endif

        /// <summary>The exports of <paramref name="library"/>, loaded from <paramref name="path"/>.</summary>
        /// <exception cref="EntryPointNotFoundException">One of the twelve exports is missing.</exception>
        internal LoadedExports(string path, IntPtr library)
        {
            this.LibraryPath = path;
            this.buffers = new IntPtr[BufferExportCount];
            for (int i = 0; i < this.buffers.Length; i++)
            {
                this.buffers[i] = Required(library, path, ((BufferExport)i).ToString());
            }

            this.isVirtualMachine = Required(library, path, "IsVirtualMachine");
            this.replayCodePage = LibraryFile.Export(library, NativeMethods.ReplayMarker);
            this.replayLoadSnapshot = LibraryFile.Export(library, "OrvReplayLoadSnapshot");
#if !NET8_0_OR_GREATER
            this.bufferCalls = Array.ConvertAll(this.buffers, address => (BufferCall)Marshal.GetDelegateForFunctionPointer(address, typeof(BufferCall)));
            this.isVirtualMachineCall = (UintCall)Marshal.GetDelegateForFunctionPointer(this.isVirtualMachine, typeof(UintCall));
            if (this.IsReplay)
            {
                this.replayCodePageCall = (UintCall)Marshal.GetDelegateForFunctionPointer(this.replayCodePage, typeof(UintCall));
                this.replayLoadSnapshotCall = (LoadSnapshotCall)Marshal.GetDelegateForFunctionPointer(this.replayLoadSnapshot, typeof(LoadSnapshotCall));
            }
#endif
        }

#if !NET8_0_OR_GREATER
        // .NET Framework calls a native function pointer through a delegate of its signature.
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        private delegate void BufferCall(byte* buffer);

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        private delegate uint UintCall();

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        private delegate int LoadSnapshotCall(byte* utf8Path, byte* message, uint messageSize);
#endif

        internal override string LibraryPath { get; }

        // Both replay exports: the marker alone could be any library's.
        internal override bool IsReplay => this.replayCodePage != IntPtr.Zero && this.replayLoadSnapshot != IntPtr.Zero;

        internal override void Call(BufferExport export, byte* buffer)
        {
#if NET8_0_OR_GREATER
            ((delegate* unmanaged<byte*, void>)this.buffers[(int)export])(buffer);
#else
            this.bufferCalls[(int)export](buffer);
#endif
        }

        internal override uint IsVirtualMachine()
        {
#if NET8_0_OR_GREATER
            return ((delegate* unmanaged<uint>)this.isVirtualMachine)();
#else
            return this.isVirtualMachineCall();
#endif
        }

        internal override uint AnsiCodePage()
        {
            if (!this.IsReplay)
            {
                // Off Windows no process has an ANSI code page: 0, in which a text's ASCII bytes
                // decode and the others read as U+FFFD.
                return ModulePaths.IsWindows ? NativeMethods.GetACP() : 0;
            }
#if NET8_0_OR_GREATER
            return ((delegate* unmanaged<uint>)this.replayCodePage)();
#else
            return this.replayCodePageCall!();
#endif
        }

        /// <summary>OrvReplayLoadSnapshot: null on success, else the loader's message.</summary>
        internal string? LoadSnapshot(byte[] utf8Path)
        {
            var message = new byte[1024];
            int status;
            fixed (byte* path = utf8Path)
            fixed (byte* text = message)
            {
#if NET8_0_OR_GREATER
                status = ((delegate* unmanaged<byte*, byte*, uint, int>)this.replayLoadSnapshot)(path, text, (uint)message.Length);
#else
                status = this.replayLoadSnapshotCall!(path, text, (uint)message.Length);
#endif
            }

            if (status == 0)
            {
                return null;
            }

            int length = Array.IndexOf(message, (byte)0);
            return new System.Text.UTF8Encoding(false).GetString(message, 0, length < 0 ? message.Length : length);
        }

        private static IntPtr Required(IntPtr library, string path, string name)
        {
            IntPtr address = LibraryFile.Export(library, name);
            if (address == IntPtr.Zero)
            {
                throw new EntryPointNotFoundException(path + " has no export " + name + ": it is not OrvNativeSupportX64.dll nor its replay build");
            }

            return address;
        }
    }
}
