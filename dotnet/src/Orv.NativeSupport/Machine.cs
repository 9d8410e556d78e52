using System;

namespace Orv.NativeSupport
{
    /// <summary>
    /// Reads this machine's values from <c>OrvNativeSupportX64.dll</c>, which is loaded from this
    /// assembly's folder or the system folder only, never through PATH, a variable or a search
    /// path of the host's choosing.
    /// </summary>
    /// <remarks>
    /// <para>
    /// Each read calls each export it needs once. Every member may be called on any thread, at
    /// the same time as others. The process must be 64-bit; in a 32-bit one every member throws
    /// <see cref="PlatformNotSupportedException"/> before anything loads the DLL.
    /// </para>
    /// <para>
    /// The library found is refused, before any value is read, when it is the replay build
    /// (which answers from a recorded machine, for tests): every member then throws
    /// <see cref="InvalidOperationException"/> naming the file. Tests read the replay build
    /// through <see cref="NativeSupportLibrary.Load(string)"/>.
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
        /// <exception cref="InvalidOperationException">The DLL found is the replay build, or an export wrote past the 32 bytes of its buffer.</exception>
        /// <exception cref="System.Runtime.InteropServices.COMException">The board or BIOS value could not join a COM apartment on this thread (<c>CoInitializeEx</c> failed; E_OUTOFMEMORY comes as <see cref="OutOfMemoryException"/>).</exception>
        public static MachineValues ReadAll() => Reader().ReadAll();

        /// <summary>The eight binding values, as a host stores and compares them.</summary>
        /// <returns>The values.</returns>
        /// <exception cref="PlatformNotSupportedException">The process is not 64-bit.</exception>
        /// <exception cref="DllNotFoundException">OrvNativeSupportX64.dll is neither beside this assembly nor in the system folder.</exception>
        /// <exception cref="InvalidOperationException">The DLL found is the replay build, or an export wrote past the 32 bytes of its buffer.</exception>
        /// <exception cref="System.Runtime.InteropServices.COMException">The board or BIOS value could not join a COM apartment on this thread (<c>CoInitializeEx</c> failed; E_OUTOFMEMORY comes as <see cref="OutOfMemoryException"/>).</exception>
        public static BindingValues ReadBindings() => Reader().ReadBindings();

        /// <summary>One binding value.</summary>
        /// <param name="component">The component.</param>
        /// <returns>Its value, or null when the DLL wrote none (the component gave nothing).</returns>
        /// <exception cref="ArgumentOutOfRangeException">The value is not a defined component.</exception>
        /// <exception cref="PlatformNotSupportedException">The process is not 64-bit.</exception>
        /// <exception cref="DllNotFoundException">OrvNativeSupportX64.dll is neither beside this assembly nor in the system folder.</exception>
        /// <exception cref="InvalidOperationException">The DLL found is the replay build, or the export wrote past the 32 bytes of its buffer.</exception>
        /// <exception cref="System.Runtime.InteropServices.COMException">The board or BIOS value could not join a COM apartment on this thread (<c>CoInitializeEx</c> failed; E_OUTOFMEMORY comes as <see cref="OutOfMemoryException"/>).</exception>
        public static BindingValue? ReadBinding(BindingComponent component)
        {
            ComponentNames.ExportName(component);
            return Reader().ReadBinding(component);
        }

        /// <summary>One display text.</summary>
        /// <param name="component">The text wanted.</param>
        /// <returns>The text, or null when the DLL wrote nothing.</returns>
        /// <exception cref="ArgumentOutOfRangeException">The value is not a defined component.</exception>
        /// <exception cref="PlatformNotSupportedException">The process is not 64-bit.</exception>
        /// <exception cref="DllNotFoundException">OrvNativeSupportX64.dll is neither beside this assembly nor in the system folder.</exception>
        /// <exception cref="InvalidOperationException">The DLL found is the replay build, or the export wrote past the 32 bytes of its buffer.</exception>
        public static DisplayText? ReadDisplay(DisplayComponent component)
        {
            ComponentNames.ExportName(component);
            return Reader().ReadDisplay(component);
        }

        /// <summary>The DLL's hypervisor flag as it gives it.</summary>
        /// <returns>0x80000000 when the processor announces a hypervisor, else 0.</returns>
        /// <exception cref="PlatformNotSupportedException">The process is not 64-bit.</exception>
        /// <exception cref="DllNotFoundException">OrvNativeSupportX64.dll is neither beside this assembly nor in the system folder.</exception>
        /// <exception cref="InvalidOperationException">The DLL found is the replay build.</exception>
        [CLSCompliant(false)]
        public static uint ReadVirtualMachineFlag() => Reader().ReadVirtualMachineFlag();

        /// <summary>Whether the processor announces that it runs under a hypervisor.</summary>
        /// <returns><c>true</c> when the DLL's flag is not zero (it is 0x80000000 then, never 1).</returns>
        /// <exception cref="PlatformNotSupportedException">The process is not 64-bit.</exception>
        /// <exception cref="DllNotFoundException">OrvNativeSupportX64.dll is neither beside this assembly nor in the system folder.</exception>
        /// <exception cref="InvalidOperationException">The DLL found is the replay build.</exception>
        public static bool IsVirtualMachine() => Reader().ReadVirtualMachineFlag() != 0;

        private static MachineReader Reader() => MachineReader.For(ProductionLibrary.Get());
    }
}
