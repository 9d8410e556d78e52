using System;
using System.Collections.Generic;

namespace Orv.NativeSupport
{
    /// <summary>Every component, in the order of the DLL's exports (the order of the stored text form).</summary>
    public static class Components
    {
        // Read-only wrappers: a bare array could be cast back and changed by any caller.

        /// <summary>The eight binding components in the order of the exports' ordinals.</summary>
        public static IReadOnlyList<BindingComponent> Bindings { get; } = Array.AsReadOnly(new[]
        {
            BindingComponent.Bios, BindingComponent.HardDrive, BindingComponent.MacAddress,
            BindingComponent.MotherBoard, BindingComponent.Processor, BindingComponent.UserName,
            BindingComponent.Video, BindingComponent.Windows,
        });

        /// <summary>The three display components in the order of the exports' ordinals.</summary>
        public static IReadOnlyList<DisplayComponent> Displays { get; } = Array.AsReadOnly(new[]
        {
            DisplayComponent.ComputerName, DisplayComponent.LocalIpV4, DisplayComponent.UserName,
        });
    }
}
