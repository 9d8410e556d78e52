using System;
using System.IO;
using Xunit;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// The production entry given the replay build: in this test process the name
    /// OrvNativeSupportX64.dll is mapped to the replay library (on .NET 8 by the load context's
    /// event for a library found nowhere, set here; under mono by the dllmap the build writes beside the
    /// assembly), as a host whose DLL was swapped for the replay build would have it.
    /// </summary>
    [Collection(ReplayCollection.Name)]
    public class ProductionRefusalTests
    {
        private const string Refusal = " is the replay build, which answers from a machine snapshot: it is for tests only, and a production read never loads it";

        static ProductionRefusalTests()
        {
#if NET8_0_OR_GREATER
            string replay = Repository.ReplayLibrary;
            // Asked when the name is found in neither folder, as a host's load context may be.
            System.Runtime.Loader.AssemblyLoadContext.Default.ResolvingUnmanagedDll += (assembly, name) =>
                name == "OrvNativeSupportX64.dll" && assembly == typeof(Machine).Assembly ? System.Runtime.InteropServices.NativeLibrary.Load(replay) : IntPtr.Zero;
#endif
        }

        public ProductionRefusalTests(ReplayLibrary replay)
        {
            // A machine the replay build could answer for, so that only the refusal stops a read.
            replay.OnCase("office-desktop");
        }

        [Fact]
        public void Every_read_of_Machine_refuses_the_replay_build_naming_the_file_before_reading_a_value()
        {
            Action[] reads =
            {
                () => Machine.ReadAll(),
                () => Machine.ReadBindings(),
                () => Machine.ReadBinding(BindingComponent.Windows),
                () => Machine.ReadDisplay(DisplayComponent.UserName),
                () => Machine.ReadVirtualMachineFlag(),
                () => Machine.IsVirtualMachine(),
            };
            foreach (Action read in reads)
            {
                var e = Assert.Throws<InvalidOperationException>(read);
                Assert.EndsWith(Refusal, e.Message, StringComparison.Ordinal);
#if NET8_0_OR_GREATER
                Assert.Equal(Path.GetFullPath(Repository.ReplayLibrary) + Refusal, e.Message);
#endif
            }
        }
    }
}
