using System;
using System.IO;
using System.Reflection;
using System.Runtime.InteropServices;
using Xunit;

namespace Orv.NativeSupport.Tests
{
    /// <summary>Where the assembly loads libraries from, and what it refuses to load.</summary>
    public class ProcessTests
    {
        [Fact]
        public void A_32_bit_process_is_refused_with_what_to_change_a_64_bit_one_passes()
        {
            var e = Assert.Throws<PlatformNotSupportedException>(() => ProductionLibrary.RequireSixtyFourBit(4));
            Assert.True(e.Message.Contains("32-bit") && e.Message.Contains("x64") && e.Message.Contains("Prefer 32-bit"), e.Message);
            ProductionLibrary.RequireSixtyFourBit(8);
        }

        [Fact]
        public void Every_DLL_imported_by_name_is_searched_for_beside_the_assembly_and_in_System32_only()
        {
            Assembly assembly = typeof(Machine).Assembly;
            var paths = (DefaultDllImportSearchPathsAttribute?)Attribute.GetCustomAttribute(assembly, typeof(DefaultDllImportSearchPathsAttribute));
            Assert.NotNull(paths);
            Assert.Equal(DllImportSearchPath.AssemblyDirectory | DllImportSearchPath.System32, paths!.Paths);
            foreach (Type type in assembly.GetTypes())
            {
                foreach (MethodInfo method in type.GetMethods(BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic))
                {
                    if ((method.Attributes & MethodAttributes.PinvokeImpl) != 0)
                    {
                        Assert.True(method.GetCustomAttribute<DefaultDllImportSearchPathsAttribute>() == null, method.Name + " overrides the search paths");
                    }
                }
            }
        }

        [Theory]
        [InlineData("libOrvNativeSupportReplay.so")]
        [InlineData("lib/libOrvNativeSupportReplay.so")]
        [InlineData("OrvNativeSupportX64.dll")]
        public void The_explicit_library_is_loaded_by_a_full_path_only_never_found_by_a_search(string path)
        {
            var e = Assert.Throws<ArgumentException>(() => NativeSupportLibrary.Load(path));
            Assert.Contains("full path", e.Message, StringComparison.Ordinal);
        }

        [Fact]
        public void A_file_that_is_not_there_is_refused_by_the_loader()
        {
            string missing = Path.Combine(Path.GetTempPath(), "orv-no-such-library-" + Guid.NewGuid().ToString("N") + ".so");
            Assert.Throws<DllNotFoundException>(() => NativeSupportLibrary.Load(missing));
        }

        [Fact]
        public void A_library_without_the_twelve_exports_is_refused_naming_the_first_missing()
        {
            string libc = "/lib/x86_64-linux-gnu/libc.so.6";
            if (!File.Exists(libc))
            {
                return;  // only where such a library is at hand (Linux)
            }

            var e = Assert.Throws<EntryPointNotFoundException>(() => NativeSupportLibrary.Load(libc));
            Assert.Equal(libc + " has no export GetBindingBios: it is not OrvNativeSupportX64.dll nor its replay build", e.Message);
        }
    }
}
