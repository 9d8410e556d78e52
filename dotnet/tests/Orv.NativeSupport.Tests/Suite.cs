using System;
using System.Collections.Generic;

namespace Orv.NativeSupport.Tests
{
    /// <summary>
    /// A small runner of named cases: each prints ok or FAIL with its name, and the process exits
    /// 1 when any failed. No test framework ships with Debian's mono that its mcs can run.
    /// </summary>
    internal sealed class Suite
    {
        private readonly List<string> failed = new List<string>();
        private int passed;

        internal int Failed => this.failed.Count;

        internal void Case(string name, Action body)
        {
            try
            {
                body();
                this.passed++;
                Console.WriteLine("ok   " + name);
            }
            catch (Exception e)
            {
                this.failed.Add(name);
                Console.WriteLine("FAIL " + name + ": " + (e is CheckFailed ? e.Message : e.ToString()));
            }
        }

        internal int Finish()
        {
            Console.WriteLine(this.passed + " passed, " + this.failed.Count + " failed");
            foreach (string name in this.failed)
            {
                Console.WriteLine("  failed: " + name);
            }

            return this.failed.Count == 0 ? 0 : 1;
        }
    }

    internal sealed class CheckFailed : Exception
    {
        internal CheckFailed(string message)
            : base(message)
        {
        }
    }

    internal static class Check
    {
        internal static void Equal<T>(T expected, T actual, string what)
        {
            if (!EqualityComparer<T>.Default.Equals(expected, actual))
            {
                throw new CheckFailed(what + ": expected " + Show(expected) + ", got " + Show(actual));
            }
        }

        internal static void True(bool condition, string what)
        {
            if (!condition)
            {
                throw new CheckFailed(what);
            }
        }

        internal static TException Throws<TException>(Action action, string what)
            where TException : Exception
        {
            try
            {
                action();
            }
            catch (TException e)
            {
                return e;
            }
            catch (Exception e)
            {
                throw new CheckFailed(what + ": expected " + typeof(TException).Name + ", got " + e.GetType().Name + ": " + e.Message);
            }

            throw new CheckFailed(what + ": expected " + typeof(TException).Name + ", nothing was thrown");
        }

        internal static string Show<T>(T value)
        {
            if (value == null)
            {
                return "null";
            }

            var text = value as string;
            if (text != null)
            {
                var shown = new System.Text.StringBuilder("\"");
                foreach (char c in text)
                {
                    shown.Append(c >= 0x20 && c < 0x7F ? c.ToString() : "\\u" + ((int)c).ToString("X4"));
                }

                return shown.Append('"').ToString();
            }

            return value.ToString();
        }
    }
}
