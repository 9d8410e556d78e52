#if !NET8_0_OR_GREATER
namespace Orv.NativeSupport
{
    /// <summary>The production DLL's exports as .NET Framework imports them, by name (<see cref="NativeMethods"/>).</summary>
    internal sealed unsafe class ImportedExports : NativeExports
    {
        internal ImportedExports(string path)
        {
            this.LibraryPath = path;
        }

        internal override string LibraryPath { get; }

        // Never: the production path refuses the replay build before making this.
        internal override bool IsReplay => false;

        internal override void Call(BufferExport export, byte* buffer)
        {
            switch (export)
            {
                case BufferExport.GetBindingBios: NativeMethods.GetBindingBios(buffer); break;
                case BufferExport.GetBindingHardDrive: NativeMethods.GetBindingHardDrive(buffer); break;
                case BufferExport.GetBindingMacAddress: NativeMethods.GetBindingMacAddress(buffer); break;
                case BufferExport.GetBindingMotherBoard: NativeMethods.GetBindingMotherBoard(buffer); break;
                case BufferExport.GetBindingProcessor: NativeMethods.GetBindingProcessor(buffer); break;
                case BufferExport.GetBindingUserName: NativeMethods.GetBindingUserName(buffer); break;
                case BufferExport.GetBindingVideo: NativeMethods.GetBindingVideo(buffer); break;
                case BufferExport.GetBindingWindows: NativeMethods.GetBindingWindows(buffer); break;
                case BufferExport.GetDisplayComputerName: NativeMethods.GetDisplayComputerName(buffer); break;
                case BufferExport.GetDisplayLocalIpV4: NativeMethods.GetDisplayLocalIpV4(buffer); break;
                default: NativeMethods.GetDisplayUserName(buffer); break;
            }
        }

        internal override uint IsVirtualMachine() => NativeMethods.IsVirtualMachine();

        internal override uint AnsiCodePage() => NativeMethods.GetACP();
    }
}
#endif
