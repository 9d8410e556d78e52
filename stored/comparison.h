#pragma once
// Stored values against the machine's current ones, component by component.

#include <array>
#include <string_view>

#include "stored/binding_values.h"

namespace orv::stored {

enum class ComponentState {
  Equal,    // a value both times, the same
  Changed,  // a value both times, different
  Gone,     // a value stored, none now
  New,      // none stored, a value now
  None,     // no value either time: proves nothing about the machine
};

using ComponentStates = std::array<ComponentState, kBindingCount>;

[[nodiscard]] ComponentStates CompareBindingValues(const BindingValues& stored, const BindingValues& current);

// "equal", "changed", "gone", "new", "none": the names every output and every host uses.
[[nodiscard]] std::string_view ComponentStateName(ComponentState state);

// Nothing changed, appeared or vanished: every state is Equal or None. This is not a licence
// decision (a machine with no values at all passes it); a MatchPolicy is.
[[nodiscard]] bool NoComponentMoved(const ComponentStates& states);

}  // namespace orv::stored
