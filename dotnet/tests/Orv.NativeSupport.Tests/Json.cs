using System.Collections.Generic;
using System.IO;
using System.Web.Script.Serialization;

namespace Orv.NativeSupport.Tests
{
    /// <summary>The repository's JSON files (shared tables of cases, expected values) as the serializer reads them.</summary>
    internal static class Json
    {
        internal static Dictionary<string, object> ReadObject(string file) =>
            (Dictionary<string, object>)new JavaScriptSerializer { MaxJsonLength = int.MaxValue }.DeserializeObject(File.ReadAllText(file));

        /// <summary>The objects of one array member of a table, such as its "rows".</summary>
        internal static IEnumerable<Dictionary<string, object>> Rows(Dictionary<string, object> table, string member)
        {
            foreach (object row in (object[])table[member])
            {
                yield return (Dictionary<string, object>)row;
            }
        }
    }
}
