namespace Orv.NativeSupport
{
    /// <summary>
    /// A component of the machine that has a binding value, in the order of the DLL's exports
    /// (the order of the stored text form).
    /// </summary>
    public enum BindingComponent
    {
        /// <summary>The firmware (BIOS) texts that WMI reports: <c>GetBindingBios</c>.</summary>
        Bios = 0,

        /// <summary>The serial number of the first suitable hard drive: <c>GetBindingHardDrive</c>.</summary>
        HardDrive = 1,

        /// <summary>The hardware addresses of the Ethernet adapters: <c>GetBindingMacAddress</c>.</summary>
        MacAddress = 2,

        /// <summary>The baseboard texts that WMI reports: <c>GetBindingMotherBoard</c>.</summary>
        MotherBoard = 3,

        /// <summary>The processor's CPUID identity: <c>GetBindingProcessor</c>.</summary>
        Processor = 4,

        /// <summary>The name of the account the process runs as: <c>GetBindingUserName</c>.</summary>
        UserName = 5,

        /// <summary>The device identifier of the first display adapter: <c>GetBindingVideo</c>.</summary>
        Video = 6,

        /// <summary>The Windows installation's product identifier: <c>GetBindingWindows</c>.</summary>
        Windows = 7,
    }
}
