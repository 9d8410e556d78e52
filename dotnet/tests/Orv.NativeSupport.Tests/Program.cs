using System;
using System.IO;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// Usage: Orv.NativeSupport.Tests.exe REPOSITORY GROUP...; the groups are units (no DLL),
    /// replay (the reference machines, through the replay library) and table (the shared table
    /// of comparison cases, through the replay library).
    /// </summary>
    internal static class Program
    {
        private static int Main(string[] args)
        {
            if (args.Length < 2)
            {
                Console.Error.WriteLine("usage: Orv.NativeSupport.Tests.exe REPOSITORY units|replay|table...");
                return 2;
            }

            string repository = Path.GetFullPath(args[0]);
            string fixtures = Path.Combine(repository, "dotnet", "tests", "fixtures");
            var suite = new Suite();
            for (int i = 1; i < args.Length; i++)
            {
                switch (args[i])
                {
                    case "units":
                        BindingValueTests.Run(suite);
                        AnsiDecodingTests.Run(suite, repository);
                        BufferReadsTests.Run(suite);
                        ComScopeTests.Run(suite);
                        ComparisonTests.Run(suite);
                        ProcessTests.Run(suite);
                        break;
                    case "replay":
                        ReplayTests.Run(suite, repository, fixtures);
                        break;
                    case "table":
                        StoredTextTests.Run(suite, repository);
                        break;
                    default:
                        Console.Error.WriteLine("unknown group " + args[i]);
                        return 2;
                }
            }

            return suite.Finish();
        }
    }
}
