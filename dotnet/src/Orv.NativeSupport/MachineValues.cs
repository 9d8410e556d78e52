using System;
using System.Collections.Generic;

namespace Orv.NativeSupport
{
    /// <summary>Everything the DLL reports about this machine, read in one call of <see cref="Machine.ReadAll"/>.</summary>
    public sealed class MachineValues
    {
        private readonly IDictionary<DisplayComponent, DisplayText> displays;

        internal MachineValues(BindingValues bindings, IDictionary<DisplayComponent, DisplayText> displays, bool isVirtualMachine)
        {
            this.Bindings = bindings;
            this.displays = displays;
            this.IsVirtualMachine = isVirtualMachine;
        }

        /// <summary>The eight binding values: what a host stores (<see cref="BindingValues.ToStoredText"/>) and compares.</summary>
        public BindingValues Bindings { get; }

        /// <summary>Whether the processor announces a hypervisor.</summary>
        public bool IsVirtualMachine { get; }

        /// <summary>One display text.</summary>
        /// <param name="component">The text wanted.</param>
        /// <returns>The text, or null when the export wrote nothing.</returns>
        /// <exception cref="ArgumentOutOfRangeException">The value is not a defined component.</exception>
        public DisplayText GetDisplay(DisplayComponent component)
        {
            ComponentNames.ExportName(component);
            DisplayText text;
            return this.displays.TryGetValue(component, out text) ? text : null;
        }
    }
}
