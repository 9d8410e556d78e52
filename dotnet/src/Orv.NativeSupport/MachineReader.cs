using System;

namespace Orv.NativeSupport
{
    /// <summary>
    /// The reads <see cref="Machine"/> and <see cref="NativeSupportLibrary"/> share, over one
    /// library's exports: each export called once per read, COM entered for the two WMI reads
    /// where the library needs it, the code page asked on each read that gives a text.
    /// </summary>
    internal sealed class MachineReader
    {
        private readonly NativeExports exports;

        // Null: the library needs no COM (the replay build), or there is no COM (not Windows).
        private readonly IComApartment? com;

        internal MachineReader(NativeExports exports, IComApartment? com)
        {
            this.exports = exports;
            this.com = com;
        }

        /// <summary>The reader of a library as this process can call it.</summary>
        internal static MachineReader For(NativeExports exports) =>
            new MachineReader(exports, exports.IsReplay || !ModulePaths.IsWindows ? null : new Ole32Apartment());

        internal MachineValues ReadAll()
        {
            BindingValues bindings = this.ReadBindings();
            byte[]? computerName = BufferReads.ReadDisplay(this.exports, BufferExport.GetDisplayComputerName);
            byte[]? localIpV4 = BufferReads.ReadDisplay(this.exports, BufferExport.GetDisplayLocalIpV4);
            byte[]? userName = BufferReads.ReadDisplay(this.exports, BufferExport.GetDisplayUserName);

            // One code page for every text of the read, whatever their bytes.
            bool anyText = computerName != null || localIpV4 != null || userName != null;
            int codePage = anyText ? (int)this.exports.AnsiCodePage() : 0;
            var displays = new DisplayText?[]
            {
                Text(computerName, codePage), Text(localIpV4, codePage), Text(userName, codePage),
            };
            return new MachineValues(bindings, displays, this.exports.IsVirtualMachine());
        }

        internal BindingValues ReadBindings()
        {
            var values = new BindingValue?[ComponentNames.BindingExportCount];
            for (int i = 0; i < values.Length; i++)
            {
                values[i] = this.ReadBinding((BindingComponent)i);
            }

            return new BindingValues(values);
        }

        internal BindingValue? ReadBinding(BindingComponent component)
        {
            ComponentNames.ExportName(component);
            var export = (BufferExport)(int)component;
            bool usesWmi = component == BindingComponent.MotherBoard || component == BindingComponent.Bios;
            return usesWmi && this.com != null ? this.ReadInsideCom(this.com, export) : BufferReads.ReadBinding(this.exports, export);
        }

        // Apart, so that the closure is made only for a read that enters COM.
        private BindingValue? ReadInsideCom(IComApartment apartment, BufferExport export) =>
            ComScope.Run(apartment, () => BufferReads.ReadBinding(this.exports, export));

        internal DisplayText? ReadDisplay(DisplayComponent component)
        {
            ComponentNames.ExportName(component);
            byte[]? bytes = BufferReads.ReadDisplay(this.exports, DisplayExport(component));
            return bytes == null ? null : new DisplayText(bytes, (int)this.exports.AnsiCodePage());
        }

        internal uint ReadVirtualMachineFlag() => this.exports.IsVirtualMachine();

        private static DisplayText? Text(byte[]? bytes, int codePage) => bytes == null ? null : new DisplayText(bytes, codePage);

        private static BufferExport DisplayExport(DisplayComponent component) =>
            (BufferExport)(ComponentNames.BindingExportCount + (int)component);
    }
}
