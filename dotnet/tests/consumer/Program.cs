using System;
using Orv.NativeSupport;

namespace OrvConsumer
{
    /// <summary>Prints every value of this machine, one "EXPORT VALUE" line each, as a host would read them.</summary>
    internal static class Program
    {
        private static void Main()
        {
            MachineValues values = Machine.ReadAll();
            foreach (BindingComponent component in ComponentNames.AllBindings)
            {
                BindingValue? value = values.Bindings[component];
                Console.WriteLine(ComponentNames.ExportName(component) + " " + (value.HasValue ? value.Value.ToString() : "null"));
            }

            foreach (DisplayComponent component in ComponentNames.AllDisplays)
            {
                DisplayText text = values.GetDisplay(component);
                Console.WriteLine(ComponentNames.ExportName(component) + " " + (text == null ? "null" : BitConverter.ToString(text.GetBytes()).Replace("-", string.Empty).ToLowerInvariant()));
            }

            Console.WriteLine("IsVirtualMachine " + (values.IsVirtualMachine ? "true" : "false"));
        }
    }
}
