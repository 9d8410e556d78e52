using System;
using System.Collections.Generic;

namespace Orv.NativeSupport
{
    /// <summary>
    /// A host's rule for accepting a machine: at least <see cref="MinimumEqual"/> components
    /// equal, and every <see cref="Required"/> one equal. A component with no value either time
    /// (<see cref="ComparisonState.None"/>) never counts as equal.
    /// </summary>
    public sealed class MatchPolicy
    {
        private readonly BindingComponent[] required;

        /// <summary>A policy.</summary>
        /// <param name="minimumEqual">How many of the eight components must be equal, 0 to 8.</param>
        /// <param name="required">The components that must always be equal; each named once.</param>
        /// <exception cref="ArgumentNullException"><paramref name="required"/> is null.</exception>
        /// <exception cref="ArgumentException">
        /// <paramref name="minimumEqual"/> is outside 0 to 8, a component is not defined, or one
        /// is named twice; the message says which.
        /// </exception>
        public MatchPolicy(int minimumEqual, params BindingComponent[] required)
            : this(minimumEqual, Given(required, nameof(required)))
        {
        }

        // The one path both public ways of making a policy take: the minimum first, then the
        // components in the order given, each judged as it is reached, so that of two faults the
        // first one is reported, as the other readers of a policy report it.
        private MatchPolicy(int minimumEqual, IEnumerable<BindingComponent> required)
        {
            if (minimumEqual < 0 || minimumEqual > ComponentNames.BindingExportCount)
            {
                throw new ArgumentException("minimumEqual must be from 0 to 8");
            }

            var components = new List<BindingComponent>();
            foreach (BindingComponent component in required)
            {
                if ((int)component < 0 || (int)component >= ComponentNames.BindingExportCount)
                {
                    throw new ArgumentException("unknown component \"" + (int)component + "\"");
                }

                if (components.Contains(component))
                {
                    throw new ArgumentException("component \"" + ComponentNames.ExportName(component) + "\" is named twice");
                }

                components.Add(component);
            }

            this.MinimumEqual = minimumEqual;
            this.required = components.ToArray();
        }

        /// <summary>How many components must be equal.</summary>
        public int MinimumEqual { get; }

        /// <summary>The components that must always be equal.</summary>
        public IReadOnlyList<BindingComponent> Required => Array.AsReadOnly(this.required);

        /// <summary>A policy whose required components are given by export name, as a configuration file would hold them.</summary>
        /// <param name="minimumEqual">How many of the eight components must be equal, 0 to 8.</param>
        /// <param name="requiredExportNames">Export names such as <c>GetBindingProcessor</c>, each once.</param>
        /// <returns>The policy.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="requiredExportNames"/> is null.</exception>
        /// <exception cref="ArgumentException">
        /// <c>minimumEqual must be from 0 to 8</c>, <c>unknown component "X"</c> or
        /// <c>component "X" is named twice</c>.
        /// </exception>
        public static MatchPolicy FromExportNames(int minimumEqual, IEnumerable<string> requiredExportNames) =>
            new MatchPolicy(minimumEqual, Parsed(Given(requiredExportNames, nameof(requiredExportNames))));

        /// <summary>Whether a comparison satisfies this policy.</summary>
        /// <param name="comparison">Stored values against current ones.</param>
        /// <returns><c>true</c> when enough components, and every required one, are equal.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="comparison"/> is null.</exception>
        public bool IsSatisfiedBy(BindingComparison comparison)
        {
            if (comparison == null)
            {
                throw new ArgumentNullException(nameof(comparison));
            }

            return comparison.EqualCount >= this.MinimumEqual
                && Array.TrueForAll(this.required, c => comparison[c] == ComparisonState.Equal);
        }

        private static IEnumerable<T> Given<T>(IEnumerable<T> items, string parameterName)
        {
            if (items == null)
            {
                throw new ArgumentNullException(parameterName);
            }

            return items;
        }

        // Lazily, so that a name is parsed only when the constructor reaches it: an unknown name
        // after a repeated one is not the fault reported.
        private static IEnumerable<BindingComponent> Parsed(IEnumerable<string> exportNames)
        {
            foreach (string name in exportNames)
            {
                BindingComponent component;
                if (!ComponentNames.TryParseBinding(name, out component))
                {
                    throw new ArgumentException("unknown component \"" + name + "\"");
                }

                yield return component;
            }
        }
    }
}
