using System;
using System.Runtime.InteropServices;

[assembly: CLSCompliant(true)]
[assembly: ComVisible(false)]

// Only the folder this assembly sits in (where the package puts the DLL) and the system folder
// are searched: a DLL found through PATH or the current directory could report another
// machine's values.
[assembly: DefaultDllImportSearchPaths(DllImportSearchPath.AssemblyDirectory | DllImportSearchPath.System32)]
