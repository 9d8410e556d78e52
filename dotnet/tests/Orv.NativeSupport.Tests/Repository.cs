using System;
using System.IO;

namespace Orv.NativeSupport.Tests
{
    /// <summary>Where the tests find the repository's shared tables and the replay library of this build.</summary>
    internal static class Repository
    {
        /// <summary>The repository's root: ORV_REPOSITORY, else the folder above the tests that holds reference/.</summary>
        internal static string Root { get; } = FindRoot();

        /// <summary>The replay library this build made (ORV_REPLAY_LIBRARY, which the CMake build sets).</summary>
        internal static string ReplayLibrary
        {
            get
            {
                string? path = Environment.GetEnvironmentVariable("ORV_REPLAY_LIBRARY");
                if (string.IsNullOrEmpty(path) || !File.Exists(path))
                {
                    throw new InvalidOperationException("set ORV_REPLAY_LIBRARY to the replay library of the build (ctest does)");
                }

                return path!;
            }
        }

        internal static string Path(params string[] parts) => System.IO.Path.Combine(Root, System.IO.Path.Combine(parts));

        private static string FindRoot()
        {
            string? given = Environment.GetEnvironmentVariable("ORV_REPOSITORY");
            if (!string.IsNullOrEmpty(given))
            {
                return System.IO.Path.GetFullPath(given!);
            }

            for (string? folder = AppContext.BaseDirectory; folder != null; folder = System.IO.Path.GetDirectoryName(folder))
            {
                if (Directory.Exists(System.IO.Path.Combine(folder, "reference", "cases")))
                {
                    return folder;
                }
            }

            throw new InvalidOperationException("set ORV_REPOSITORY to the repository's root");
        }
    }
}
