using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Web.Script.Serialization;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// The stored text and the comparison on the repository's shared table of cases
    /// (reference/comparison/cases.json), which the probe's and the Python package's tests read
    /// too: every reader gives the same states, messages and policy answers.
    /// </summary>
    internal static class StoredTextTests
    {
        internal static void Run(Suite suite, string repository)
        {
            string tableFile = Path.Combine(repository, "reference", "comparison", "cases.json");
            var table = Json.ReadObject(tableFile);
            string folder = Path.GetDirectoryName(tableFile);

            foreach (Dictionary<string, object> row in Json.Rows(table, "accepted"))
            {
                suite.Case("accepted " + (string)row["name"], () => CheckAccepted(row, folder));
            }

            foreach (Dictionary<string, object> row in Json.Rows(table, "rejected"))
            {
                suite.Case("rejected " + (string)row["name"], () =>
                {
                    var e = Check.Throws<FormatException>(() => BindingValues.ParseStoredText(Encoding.UTF8.GetBytes((string)row["text"])), "parse");
                    Check.Equal((string)row["message"], e.Message, "message");
                });
            }

            foreach (Dictionary<string, object> row in Json.Rows(table, "invalidPolicies"))
            {
                suite.Case("invalid policy: " + (string)row["message"], () =>
                {
                    var e = Check.Throws<ArgumentException>(() => PolicyOf(row), "policy");
                    Check.Equal((string)row["message"], e.Message, "message");
                });
            }
        }

        private static void CheckAccepted(Dictionary<string, object> row, string folder)
        {
            string stored = (string)row["stored"];
            BindingValues values = BindingValues.ParseStoredText(stored);
            Check.Equal(stored, values.ToStoredText(), "formatted back");

            Replay.Load(Path.GetFullPath(Path.Combine(folder, (string)row["snapshot"])));
            BindingComparison comparison = BindingComparison.Compare(values, Machine.ReadBindings());
            var states = (Dictionary<string, object>)row["states"];
            var problems = new List<string>();
            foreach (BindingComponent component in ComponentNames.AllBindings)
            {
                string name = ComponentNames.ExportName(component);
                object want;
                states.TryGetValue(name, out want);
                string got = BindingComparison.StateName(comparison[component]);
                if ((string)want != got)
                {
                    problems.Add(name + " " + got + ", expected " + (want ?? "nothing"));
                }
            }

            if (states.Count != ComponentNames.AllBindings.Count)
            {
                problems.Add("the row names " + states.Count + " states");
            }

            object policies;
            if (row.TryGetValue("policies", out policies))
            {
                foreach (Dictionary<string, object> policy in (object[])policies)
                {
                    bool satisfied = PolicyOf(policy).IsSatisfiedBy(comparison);
                    if (satisfied != (bool)policy["satisfied"])
                    {
                        problems.Add("policy " + new JavaScriptSerializer().Serialize(policy) + " gives " + satisfied);
                    }
                }
            }

            if (problems.Count > 0)
            {
                throw new CheckFailed(string.Join("; ", problems));
            }
        }

        private static MatchPolicy PolicyOf(Dictionary<string, object> row)
        {
            var names = new List<string>();
            foreach (object name in (object[])row["required"])
            {
                names.Add((string)name);
            }

            return MatchPolicy.FromExportNames(Convert.ToInt32(row["minimumEqual"], System.Globalization.CultureInfo.InvariantCulture), names);
        }
    }
}
