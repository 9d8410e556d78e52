#pragma once
// The members of two JSON trees that differ, by member path: what a support engineer reads to see
// which recorded fact changed.

#include <string>
#include <vector>

#include "json_document.h"

namespace orv::probe {

struct MemberDifference {
  std::string path;    // as in snapshot error messages: adapters.list[1].address
  std::string before;  // compact JSON, "absent" when the member is missing
  std::string after;
};

// Differences between `before` and `after` at `path` (nullptr stands for an absent member).
// Objects are compared member by member, arrays element by element, with an added or removed
// element reported as such; an array whose elements are the same but in another order is one
// difference, "reordered". Long values are shortened for the screen.
void AppendMemberDifferences(const std::string& path, const Json* before, const Json* after,
                             std::vector<MemberDifference>& out);

}  // namespace orv::probe
