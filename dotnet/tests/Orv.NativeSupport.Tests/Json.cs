using System.Collections.Generic;
using System.IO;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// The repository's JSON files (shared tables of cases, expected values) as plain objects:
    /// an object is a Dictionary&lt;string, object?&gt;, an array an object?[], a number an int or
    /// a double, whichever runtime reads them.
    /// </summary>
    internal static class Json
    {
        internal static Dictionary<string, object?> ReadObject(string file) =>
            (Dictionary<string, object?>)Parse(File.ReadAllText(file))!;

        /// <summary>The objects of one array member of a table, such as its "rows".</summary>
        internal static IEnumerable<Dictionary<string, object?>> Rows(Dictionary<string, object?> table, string member)
        {
            foreach (object? row in (object?[])table[member]!)
            {
                yield return (Dictionary<string, object?>)row!;
            }
        }

#if NET8_0_OR_GREATER
        private static object? Parse(string text)
        {
            using var document = System.Text.Json.JsonDocument.Parse(text);
            return Plain(document.RootElement);
        }

        private static object? Plain(System.Text.Json.JsonElement element)
        {
            switch (element.ValueKind)
            {
                case System.Text.Json.JsonValueKind.Object:
                    var members = new Dictionary<string, object?>();
                    foreach (var member in element.EnumerateObject())
                    {
                        members[member.Name] = Plain(member.Value);
                    }

                    return members;
                case System.Text.Json.JsonValueKind.Array:
                    var items = new List<object?>();
                    foreach (var item in element.EnumerateArray())
                    {
                        items.Add(Plain(item));
                    }

                    return items.ToArray();
                case System.Text.Json.JsonValueKind.String:
                    return element.GetString();
                case System.Text.Json.JsonValueKind.Number:
                    return element.TryGetInt32(out int number) ? (object)number : element.GetDouble();
                case System.Text.Json.JsonValueKind.True:
                    return true;
                case System.Text.Json.JsonValueKind.False:
                    return false;
                default:
                    return null;
            }
        }
#else
        private static object? Parse(string text) =>
            new System.Web.Script.Serialization.JavaScriptSerializer { MaxJsonLength = int.MaxValue }.DeserializeObject(text);
#endif
    }
}
