#include "stored/match_policy.h"

#include <algorithm>

namespace orv::stored {

MatchPolicyMade MatchPolicy::Make(std::int64_t minimumEqual, const std::vector<std::string_view>& required) {
  if (minimumEqual < 0 || minimumEqual > static_cast<std::int64_t>(kBindingCount)) {
    return {std::nullopt, "minimumEqual must be from 0 to 8"};
  }
  std::array<bool, kBindingCount> named{};
  for (const std::string_view name : required) {
    const std::optional<std::size_t> index = BindingIndex(name);
    if (!index) return {std::nullopt, std::string("unknown component \"").append(name).append("\"")};
    if (named[*index]) return {std::nullopt, std::string("component \"").append(name).append("\" is named twice")};
    named[*index] = true;
  }
  return {MatchPolicy(static_cast<std::size_t>(minimumEqual), named), {}};
}

bool MatchPolicy::SatisfiedBy(const ComponentStates& states) const {
  std::size_t equal = 0;
  for (std::size_t i = 0; i < kBindingCount; ++i) {
    const bool isEqual = states[i] == ComponentState::Equal;
    if (required_[i] && !isEqual) return false;
    if (isEqual) ++equal;
  }
  return equal >= minimumEqual_;
}

}  // namespace orv::stored
