using System;
using Orv.NativeSupport;

namespace OrvConsumer
{
    /// <summary>
    /// Prints every value, one "EXPORT VALUE" line each, as a host would read them: of this
    /// machine through Machine, or, given a library and snapshots (a host's tests), of each
    /// recorded machine in turn through that library, each block after a "machine PATH" line.
    /// </summary>
    internal static class Program
    {
        private static int Main(string[] args)
        {
            if (args.Length == 0)
            {
                Print(Machine.ReadAll());
                return 0;
            }

            NativeSupportLibrary library = NativeSupportLibrary.Load(args[0]);
            for (int i = 1; i < args.Length; i++)
            {
                library.LoadSnapshot(args[i]);
                Console.WriteLine("machine " + args[i]);
                Print(library.ReadAll());
            }

            return 0;
        }

        private static void Print(MachineValues values)
        {
            foreach (BindingComponent component in Components.Bindings)
            {
                BindingValue? value = values.Bindings[component];
                Console.WriteLine(ComponentNames.ExportName(component) + " " + (value.HasValue ? value.Value.ToString() : "null"));
            }

            foreach (DisplayComponent component in Components.Displays)
            {
                DisplayText text = values.GetDisplay(component);
                Console.WriteLine(ComponentNames.ExportName(component) + " " + (text == null ? "null" : BitConverter.ToString(text.GetBytes()).Replace("-", string.Empty).ToLowerInvariant()));
            }

            Console.WriteLine("IsVirtualMachine " + values.VirtualMachineFlag);
        }
    }
}
