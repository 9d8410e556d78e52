using System;
using System.Collections.Generic;

namespace Orv.NativeSupport
{
    /// <summary>
    /// Reads this machine's values from <c>OrvNativeSupportX64.dll</c>, which is loaded from this
    /// assembly's folder or the system folder only, never through PATH.
    /// </summary>
    /// <remarks>
    /// <para>
    /// Every member may be called on any thread, at the same time as others. The process must
    /// be 64-bit; in a 32-bit one every member throws <see cref="PlatformNotSupportedException"/>
    /// before anything loads the DLL.
    /// </para>
    /// <para>
    /// The board and firmware values (<see cref="BindingComponent.MotherBoard"/>,
    /// <see cref="BindingComponent.Bios"/>) need COM on the calling thread. These members see to
    /// it: on a thread without COM they join the multithreaded apartment for the call and leave
    /// it afterwards; a thread already in either apartment is used as it is, and its COM state is
    /// left as it was found. WMI is awaited without a time limit, so do not read those two on a
    /// thread that must stay responsive (a user interface thread).
    /// </para>
    /// <para>
    /// When the DLL runs out of memory it raises the Windows exception <c>STATUS_NO_MEMORY</c>
    /// (0xC0000017), which the .NET runtime turns into an <see cref="OutOfMemoryException"/>
    /// thrown from the member that was reading; nothing of the call remains allocated.
    /// </para>
    /// </remarks>
    public static class Machine
    {
        /// <summary>Every value: the eight bindings, the three display texts and the hypervisor flag.</summary>
        /// <returns>The values.</returns>
        /// <exception cref="PlatformNotSupportedException">The process is not 64-bit.</exception>
        /// <exception cref="DllNotFoundException">OrvNativeSupportX64.dll is neither beside this assembly nor in the system folder.</exception>
        /// <exception cref="InvalidOperationException">An export gave two answers that no machine gives.</exception>
        /// <exception cref="System.Runtime.InteropServices.COMException">The board or BIOS value could not join a COM apartment on this thread (<c>CoInitializeEx</c> failed; E_OUTOFMEMORY comes as <see cref="OutOfMemoryException"/>).</exception>
        public static MachineValues ReadAll()
        {
            LoadedLibrary library = LoadedLibrary.Get();
            BindingValues bindings = ReadBindings();
            var written = new Dictionary<DisplayComponent, byte[]>();
            bool needsCodePage = false;
            foreach (DisplayComponent component in ComponentNames.AllDisplays)
            {
                byte[] bytes = ReadDisplayBytes(component);
                if (bytes != null)
                {
                    written.Add(component, bytes);
                    needsCodePage |= !AnsiDecoding.IsAscii(bytes, 0, bytes.Length);
                }
            }

            int codePage = needsCodePage ? library.AnsiCodePage() : 0;
            var displays = new Dictionary<DisplayComponent, DisplayText>();
            foreach (KeyValuePair<DisplayComponent, byte[]> pair in written)
            {
                displays.Add(pair.Key, new DisplayText(pair.Value, codePage));
            }

            return new MachineValues(bindings, displays, IsVirtualMachine());
        }

        /// <summary>The eight binding values, as a host stores and compares them.</summary>
        /// <returns>The values.</returns>
        /// <exception cref="PlatformNotSupportedException">The process is not 64-bit.</exception>
        /// <exception cref="DllNotFoundException">OrvNativeSupportX64.dll is neither beside this assembly nor in the system folder.</exception>
        /// <exception cref="InvalidOperationException">An export gave two answers that no machine gives.</exception>
        /// <exception cref="System.Runtime.InteropServices.COMException">The board or BIOS value could not join a COM apartment on this thread (<c>CoInitializeEx</c> failed; E_OUTOFMEMORY comes as <see cref="OutOfMemoryException"/>).</exception>
        public static BindingValues ReadBindings()
        {
            var values = new BindingValue?[ComponentNames.AllBindings.Count];
            foreach (BindingComponent component in ComponentNames.AllBindings)
            {
                values[(int)component] = ReadBinding(component);
            }

            return new BindingValues(values);
        }

        /// <summary>One binding value.</summary>
        /// <param name="component">The component.</param>
        /// <returns>Its value, or null when the DLL wrote none (the component gave nothing).</returns>
        /// <exception cref="ArgumentOutOfRangeException">The value is not a defined component.</exception>
        /// <exception cref="PlatformNotSupportedException">The process is not 64-bit.</exception>
        /// <exception cref="DllNotFoundException">OrvNativeSupportX64.dll is neither beside this assembly nor in the system folder.</exception>
        /// <exception cref="InvalidOperationException">The export gave two answers that no machine gives.</exception>
        /// <exception cref="System.Runtime.InteropServices.COMException">The board or BIOS value could not join a COM apartment on this thread (<c>CoInitializeEx</c> failed; E_OUTOFMEMORY comes as <see cref="OutOfMemoryException"/>).</exception>
        public static BindingValue? ReadBinding(BindingComponent component)
        {
            string name = ComponentNames.ExportName(component);
            LoadedLibrary library = LoadedLibrary.Get();
            Action<byte[]> export = BindingExport(component);
            Func<BindingValue?> read = () => BufferReads.ReadBinding(name, export);
            bool usesWmi = component == BindingComponent.MotherBoard || component == BindingComponent.Bios;

            // The replay library answers WMI whatever the thread did with COM, and under mono
            // there is no ole32 to call.
            return usesWmi && !library.IsReplay ? ComScope.Run(new Ole32Apartment(), read) : read();
        }

        /// <summary>One display text.</summary>
        /// <param name="component">The text wanted.</param>
        /// <returns>The text, or null when the DLL wrote nothing.</returns>
        /// <exception cref="ArgumentOutOfRangeException">The value is not a defined component.</exception>
        /// <exception cref="PlatformNotSupportedException">The process is not 64-bit.</exception>
        /// <exception cref="DllNotFoundException">OrvNativeSupportX64.dll is neither beside this assembly nor in the system folder.</exception>
        /// <exception cref="InvalidOperationException">The export gave two answers that no machine gives.</exception>
        public static DisplayText ReadDisplay(DisplayComponent component)
        {
            LoadedLibrary library = LoadedLibrary.Get();
            byte[] bytes = ReadDisplayBytes(component);
            if (bytes == null)
            {
                return null;
            }

            return new DisplayText(bytes, AnsiDecoding.IsAscii(bytes, 0, bytes.Length) ? 0 : library.AnsiCodePage());
        }

        /// <summary>Whether the processor announces that it runs under a hypervisor.</summary>
        /// <returns><c>true</c> when the DLL's flag is not zero (it is 0x80000000 then, never 1).</returns>
        /// <exception cref="PlatformNotSupportedException">The process is not 64-bit.</exception>
        /// <exception cref="DllNotFoundException">OrvNativeSupportX64.dll is neither beside this assembly nor in the system folder.</exception>
        public static bool IsVirtualMachine()
        {
            LoadedLibrary.Get();
            return NativeMethods.IsVirtualMachine() != 0;
        }

        internal static byte[] ReadDisplayBytes(DisplayComponent component)
        {
            string name = ComponentNames.ExportName(component);
            LoadedLibrary.Get();
            return BufferReads.ReadDisplay(name, DisplayExport(component));
        }

        private static Action<byte[]> BindingExport(BindingComponent component)
        {
            switch (component)
            {
                case BindingComponent.Bios: return NativeMethods.GetBindingBios;
                case BindingComponent.HardDrive: return NativeMethods.GetBindingHardDrive;
                case BindingComponent.MacAddress: return NativeMethods.GetBindingMacAddress;
                case BindingComponent.MotherBoard: return NativeMethods.GetBindingMotherBoard;
                case BindingComponent.Processor: return NativeMethods.GetBindingProcessor;
                case BindingComponent.UserName: return NativeMethods.GetBindingUserName;
                case BindingComponent.Video: return NativeMethods.GetBindingVideo;
                default: return NativeMethods.GetBindingWindows;
            }
        }

        private static Action<byte[]> DisplayExport(DisplayComponent component)
        {
            switch (component)
            {
                case DisplayComponent.ComputerName: return NativeMethods.GetDisplayComputerName;
                case DisplayComponent.LocalIpV4: return NativeMethods.GetDisplayLocalIpV4;
                default: return NativeMethods.GetDisplayUserName;
            }
        }
    }
}
