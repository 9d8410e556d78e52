using System;

namespace Orv.NativeSupport
{
    /// <summary>Everything the DLL reports about this machine, read in one call of <see cref="Machine.ReadAll"/>.</summary>
    public sealed class MachineValues
    {
        private readonly DisplayText?[] displays;

        internal MachineValues(BindingValues bindings, DisplayText?[] displays, uint virtualMachineFlag)
        {
            this.Bindings = bindings;
            this.displays = displays;
            this.VirtualMachineFlag = virtualMachineFlag;
        }

        /// <summary>The eight binding values: what a host stores (<see cref="BindingValues.ToStoredText"/>) and compares.</summary>
        public BindingValues Bindings { get; }

        /// <summary>The DLL's hypervisor flag as it gave it: 0x80000000 when a hypervisor is announced, else 0.</summary>
        [CLSCompliant(false)]
        public uint VirtualMachineFlag { get; }

        /// <summary>Whether the processor announces a hypervisor (<see cref="VirtualMachineFlag"/> is not zero).</summary>
        public bool IsVirtualMachine => this.VirtualMachineFlag != 0;

        /// <summary>One display text.</summary>
        /// <param name="component">The text wanted.</param>
        /// <returns>The text, or null when the export wrote nothing.</returns>
        /// <exception cref="ArgumentOutOfRangeException">The value is not a defined component.</exception>
        public DisplayText? GetDisplay(DisplayComponent component)
        {
            ComponentNames.ExportName(component);
            return this.displays[(int)component];
        }
    }
}
