#include "stored/comparison.h"

#include <algorithm>

namespace orv::stored {

ComponentStates CompareBindingValues(const BindingValues& stored, const BindingValues& current) {
  ComponentStates states{};
  for (std::size_t i = 0; i < kBindingCount; ++i) {
    const auto& was = stored[i];
    const auto& now = current[i];
    if (was && now) {
      states[i] = *was == *now ? ComponentState::Equal : ComponentState::Changed;
    } else if (was) {
      states[i] = ComponentState::Gone;
    } else {
      states[i] = now ? ComponentState::New : ComponentState::None;
    }
  }
  return states;
}

std::string_view ComponentStateName(ComponentState state) {
  switch (state) {
    case ComponentState::Equal:
      return "equal";
    case ComponentState::Changed:
      return "changed";
    case ComponentState::Gone:
      return "gone";
    case ComponentState::New:
      return "new";
    case ComponentState::None:
      return "none";
  }
  return "none";
}

bool NoComponentMoved(const ComponentStates& states) {
  return std::all_of(states.begin(), states.end(),
                     [](ComponentState s) { return s == ComponentState::Equal || s == ComponentState::None; });
}

}  // namespace orv::stored
