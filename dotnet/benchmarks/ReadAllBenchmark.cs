using System;
using System.Runtime.InteropServices;
using BenchmarkDotNet.Attributes;
using BenchmarkDotNet.Configs;
using BenchmarkDotNet.Jobs;
using BenchmarkDotNet.Running;
using BenchmarkDotNet.Toolchains.InProcess.Emit;
using Orv.NativeSupport;

namespace Orv.NativeSupport.Benchmarks
{
    /// <summary>
    /// One <see cref="NativeSupportLibrary.ReadAll"/> against the twelve exports called plainly,
    /// once each on a 32-byte buffer, through the same replay build on the same machine: the
    /// ratio is what the package adds to the calls themselves.
    /// </summary>
    /// <remarks>Usage: Orv.NativeSupport.Benchmarks REPLAY_LIBRARY SNAPSHOT RESULTS_FOLDER.</remarks>
    [MemoryDiagnoser]
    public unsafe class ReadAllBenchmark
    {
        private static readonly string[] BufferExports =
        {
            "GetBindingBios", "GetBindingHardDrive", "GetBindingMacAddress", "GetBindingMotherBoard",
            "GetBindingProcessor", "GetBindingUserName", "GetBindingVideo", "GetBindingWindows",
            "GetDisplayComputerName", "GetDisplayLocalIpV4", "GetDisplayUserName",
        };

        private NativeSupportLibrary library = null!;
        private IntPtr[] buffers = null!;
        private IntPtr isVirtualMachine;
        private IntPtr codePage;

        [GlobalSetup]
        public void Setup()
        {
            string path = Environment.GetEnvironmentVariable("ORV_BENCHMARK_LIBRARY")!;
            this.library = NativeSupportLibrary.Load(path);
            this.library.LoadSnapshot(Environment.GetEnvironmentVariable("ORV_BENCHMARK_SNAPSHOT")!);
            // The same file: the system gives the handle of the library already loaded.
            IntPtr handle = NativeLibrary.Load(path);
            this.buffers = Array.ConvertAll(BufferExports, name => NativeLibrary.GetExport(handle, name));
            this.isVirtualMachine = NativeLibrary.GetExport(handle, "IsVirtualMachine");
            this.codePage = NativeLibrary.GetExport(handle, "OrvReplayAnsiCodePage");
        }

        [Benchmark(Baseline = true, Description = "twelve plain export calls")]
        public uint TwelvePlainCalls()
        {
            byte* buffer = stackalloc byte[32];
            foreach (IntPtr export in this.buffers)
            {
                ((delegate* unmanaged<byte*, void>)export)(buffer);
            }

            return ((delegate* unmanaged<uint>)this.isVirtualMachine)() + buffer[0];
        }

        // The one more call a read makes when it gives a text: the code page to decode it in.
        [Benchmark(Description = "the twelve and the code page")]
        public uint TwelveCallsAndTheCodePage() => this.TwelvePlainCalls() + ((delegate* unmanaged<uint>)this.codePage)();

        [Benchmark(Description = "NativeSupportLibrary.ReadAll()")]
        public MachineValues ReadAll() => this.library.ReadAll();

        public static int Main(string[] args)
        {
            if (args.Length != 3)
            {
                Console.Error.WriteLine("usage: Orv.NativeSupport.Benchmarks REPLAY_LIBRARY SNAPSHOT RESULTS_FOLDER");
                return 2;
            }

            // In this process (no generated project to build), on the runtime running it.
            Environment.SetEnvironmentVariable("ORV_BENCHMARK_LIBRARY", System.IO.Path.GetFullPath(args[0]));
            Environment.SetEnvironmentVariable("ORV_BENCHMARK_SNAPSHOT", System.IO.Path.GetFullPath(args[1]));
            IConfig config = DefaultConfig.Instance
                .AddJob(Job.Default.WithToolchain(InProcessEmitToolchain.Instance))
                .WithOptions(ConfigOptions.DisableOptimizationsValidator)
                .WithArtifactsPath(System.IO.Path.GetFullPath(args[2]));
            BenchmarkRunner.Run<ReadAllBenchmark>(config);
            return 0;
        }
    }
}
