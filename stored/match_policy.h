#pragma once
// What a host accepts as the same machine: at least `minimumEqual` components equal, and each
// required one equal among them. A component with no value either time never counts as equal,
// since nothing about it proves the machine.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stored/comparison.h"

namespace orv::stored {

struct MatchPolicyMade;

class MatchPolicy {
 public:
  // Rejects minimumEqual outside 0..8, a name that is not a binding export (exact spelling), and
  // a name given twice; the first problem found, minimumEqual first, then the names in order.
  [[nodiscard]] static MatchPolicyMade Make(std::int64_t minimumEqual, const std::vector<std::string_view>& required);

  [[nodiscard]] bool SatisfiedBy(const ComponentStates& states) const;

 private:
  MatchPolicy(std::size_t minimumEqual, std::array<bool, kBindingCount> required)
      : minimumEqual_(minimumEqual), required_(required) {}

  std::size_t minimumEqual_;
  std::array<bool, kBindingCount> required_;
};

struct MatchPolicyMade {
  std::optional<MatchPolicy> policy;
  std::string error;  // when policy is nullopt
};

}  // namespace orv::stored
