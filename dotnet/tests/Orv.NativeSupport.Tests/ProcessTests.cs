using System;
using System.Reflection;
using System.Runtime.InteropServices;

namespace Orv.NativeSupport.Tests
{
    internal static class ProcessTests
    {
        internal static void Run(Suite suite)
        {
            suite.Case("a 32-bit process is refused with what to change, a 64-bit one passes", () =>
            {
                var e = Check.Throws<PlatformNotSupportedException>(() => LoadedLibrary.RequireSixtyFourBit(4), "4-byte pointers");
                Check.True(e.Message.Contains("32-bit") && e.Message.Contains("x64") && e.Message.Contains("Prefer 32-bit"), "message: " + e.Message);
                LoadedLibrary.RequireSixtyFourBit(8);
            });

            suite.Case("every DLL this assembly imports from is searched for beside it and in System32 only", () =>
            {
                Assembly assembly = typeof(Machine).Assembly;
                var paths = (DefaultDllImportSearchPathsAttribute)Attribute.GetCustomAttribute(assembly, typeof(DefaultDllImportSearchPathsAttribute));
                Check.True(paths != null, "the assembly names no search paths");
                Check.Equal(DllImportSearchPath.AssemblyDirectory | DllImportSearchPath.System32, paths.Paths, "assembly search paths");
                foreach (Type type in assembly.GetTypes())
                {
                    foreach (MethodInfo method in type.GetMethods(BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic))
                    {
                        if ((method.Attributes & MethodAttributes.PinvokeImpl) != 0)
                        {
                            Check.True(method.GetCustomAttribute<DefaultDllImportSearchPathsAttribute>() == null, method.Name + " overrides the search paths");
                        }
                    }
                }
            });
        }
    }
}
