using Xunit;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// The replay library loaded once for the tests that read through it. Its machine is one per
    /// process, so those tests are one collection and never run at the same time as each other.
    /// </summary>
    public sealed class ReplayLibrary
    {
        public ReplayLibrary()
        {
            this.Library = NativeSupportLibrary.Load(Repository.ReplayLibrary);
        }

        internal NativeSupportLibrary Library { get; }

        internal NativeSupportLibrary On(string snapshotPath)
        {
            this.Library.LoadSnapshot(snapshotPath);
            return this.Library;
        }

        internal NativeSupportLibrary OnCase(string caseName) =>
            this.On(Repository.Path("reference", "cases", caseName + ".snapshot.json"));
    }

    [CollectionDefinition(Name)]
    public sealed class ReplayCollection : ICollectionFixture<ReplayLibrary>
    {
        public const string Name = "replay library";
    }
}
