using System;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

[assembly: AssemblyTitle("Orv.NativeSupport")]
[assembly: AssemblyDescription("Machine binding values from OrvNativeSupportX64.dll, stored and compared")]
[assembly: AssemblyCompany("Orv")]
[assembly: AssemblyProduct("OrvNativeSupportX64")]
[assembly: CLSCompliant(true)]
[assembly: ComVisible(false)]
// Only the folder this assembly sits in (where the package puts the DLL) and the system folder
// are searched: a DLL found through PATH or the current directory could report another
// machine's values.
[assembly: DefaultDllImportSearchPaths(DllImportSearchPath.AssemblyDirectory | DllImportSearchPath.System32)]
[assembly: InternalsVisibleTo("Orv.NativeSupport.Tests")]
