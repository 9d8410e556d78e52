using System;
using System.Collections.Generic;

namespace Orv.NativeSupport
{
    /// <summary>The state of each binding component, stored values against current ones.</summary>
    public sealed class BindingComparison
    {
        private static readonly string[] StateNames = { "equal", "changed", "gone", "new", "none" };

        private readonly ComparisonState[] states;

        private BindingComparison(ComparisonState[] states)
        {
            this.states = states;
        }

        /// <summary>How many components are <see cref="ComparisonState.Equal"/>.</summary>
        public int EqualCount => Array.FindAll(this.states, s => s == ComparisonState.Equal).Length;

        /// <summary>
        /// Whether nothing changed, appeared or vanished: every state is <see cref="ComparisonState.Equal"/>
        /// or <see cref="ComparisonState.None"/> (what <c>orvprobe --match</c> exits 0 for). This is
        /// not a licence decision; a <see cref="MatchPolicy"/> is.
        /// </summary>
        public bool IsUnchanged => Array.TrueForAll(this.states, s => s == ComparisonState.Equal || s == ComparisonState.None);

        /// <summary>The state of one component.</summary>
        /// <param name="component">The component.</param>
        /// <returns>Its state.</returns>
        /// <exception cref="ArgumentOutOfRangeException">The value is not a defined component.</exception>
        public ComparisonState this[BindingComponent component]
        {
            get
            {
                ComponentNames.ExportName(component);
                return this.states[(int)component];
            }
        }

        /// <summary>Compares stored values with current ones, component by component.</summary>
        /// <param name="stored">The values stored at activation (<see cref="BindingValues.ParseStoredText(string)"/>).</param>
        /// <param name="current">The values of the machine now (<see cref="Machine.ReadBindings"/>).</param>
        /// <returns>The eight states.</returns>
        /// <exception cref="ArgumentNullException">An argument is null.</exception>
        public static BindingComparison Compare(BindingValues stored, BindingValues current)
        {
            if (stored == null)
            {
                throw new ArgumentNullException(nameof(stored));
            }

            if (current == null)
            {
                throw new ArgumentNullException(nameof(current));
            }

            var states = new ComparisonState[ComponentNames.BindingExportCount];
            foreach (BindingComponent component in Components.Bindings)
            {
                states[(int)component] = StateOf(stored[component], current[component]);
            }

            return new BindingComparison(states);
        }

        /// <summary>The lowercase name of a state, as <c>orvprobe --match</c> prints it: <c>equal</c>, <c>changed</c>, <c>gone</c>, <c>new</c>, <c>none</c>.</summary>
        /// <param name="state">The state.</param>
        /// <returns>Its name.</returns>
        /// <exception cref="ArgumentOutOfRangeException">The value is not a defined state.</exception>
        public static string StateName(ComparisonState state)
        {
            int index = (int)state;
            if (index < 0 || index >= StateNames.Length)
            {
                throw new ArgumentOutOfRangeException(nameof(state), state, "not a comparison state");
            }

            return StateNames[index];
        }

        /// <summary>One line per binding export, <c>NAME STATE</c>, in ordinal order (as <c>orvprobe --match</c> prints).</summary>
        /// <returns>Eight lines, each ending in LF.</returns>
        public override string ToString()
        {
            var lines = new List<string>();
            foreach (BindingComponent component in Components.Bindings)
            {
                lines.Add(ComponentNames.ExportName(component) + " " + StateName(this.states[(int)component]) + "\n");
            }

            return string.Concat(lines);
        }

        private static ComparisonState StateOf(BindingValue? stored, BindingValue? current)
        {
            if (stored.HasValue && current.HasValue)
            {
                return stored.Value == current.Value ? ComparisonState.Equal : ComparisonState.Changed;
            }

            if (stored.HasValue)
            {
                return ComparisonState.Gone;
            }

            return current.HasValue ? ComparisonState.New : ComparisonState.None;
        }
    }
}
