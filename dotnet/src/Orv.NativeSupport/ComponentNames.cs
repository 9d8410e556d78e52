using System;

namespace Orv.NativeSupport
{
    /// <summary>The DLL's export names of the components, which the stored text and policies use.</summary>
    public static class ComponentNames
    {
        private static readonly string[] BindingExports =
        {
            "GetBindingBios", "GetBindingHardDrive", "GetBindingMacAddress", "GetBindingMotherBoard",
            "GetBindingProcessor", "GetBindingUserName", "GetBindingVideo", "GetBindingWindows",
        };

        private static readonly string[] DisplayExports =
        {
            "GetDisplayComputerName", "GetDisplayLocalIpV4", "GetDisplayUserName",
        };

        internal const int BindingExportCount = 8;

        /// <summary>The name of the export that gives <paramref name="component"/>'s value, such as <c>GetBindingBios</c>.</summary>
        /// <param name="component">One of the eight binding components.</param>
        /// <returns>The export's name.</returns>
        /// <exception cref="ArgumentOutOfRangeException">The value is not a defined component.</exception>
        public static string ExportName(BindingComponent component)
        {
            int index = (int)component;
            if (index < 0 || index >= BindingExports.Length)
            {
                throw new ArgumentOutOfRangeException(nameof(component), component, "not a binding component");
            }

            return BindingExports[index];
        }

        /// <summary>The name of the export that gives <paramref name="component"/>'s text, such as <c>GetDisplayUserName</c>.</summary>
        /// <param name="component">One of the three display components.</param>
        /// <returns>The export's name.</returns>
        /// <exception cref="ArgumentOutOfRangeException">The value is not a defined component.</exception>
        public static string ExportName(DisplayComponent component)
        {
            int index = (int)component;
            if (index < 0 || index >= DisplayExports.Length)
            {
                throw new ArgumentOutOfRangeException(nameof(component), component, "not a display component");
            }

            return DisplayExports[index];
        }

        /// <summary>Finds the binding component whose export is named <paramref name="exportName"/> (exact case).</summary>
        /// <param name="exportName">An export name such as <c>GetBindingProcessor</c>.</param>
        /// <param name="component">The component, when the name is one of the eight.</param>
        /// <returns><c>true</c> when the name is a binding export's.</returns>
        public static bool TryParseBinding(string? exportName, out BindingComponent component)
        {
            int index = exportName == null ? -1 : Array.IndexOf(BindingExports, exportName);
            component = (BindingComponent)Math.Max(index, 0);
            return index >= 0;
        }
    }
}
