#pragma once
// The members of two JSON trees that differ, by member path: what a support engineer reads to see
// which recorded fact changed.

#include <optional>
#include <string>
#include <vector>

#include "json_document.h"

namespace orv::probe {

enum class DifferenceKind {
  Value,      // the member's value differs, or it is present in one tree only
  Reordered,  // an array with the same elements in another order
  Length,     // an array with another number of elements (its elements follow as differences)
};

struct MemberDifference {
  std::string path;  // as in snapshot error messages: adapters.list[1].address
  DifferenceKind kind = DifferenceKind::Value;
  std::optional<Json> before;  // nullopt: absent; Length: the element count
  std::optional<Json> after;
};

// Differences between `before` and `after` at `path` (nullptr stands for an absent member).
// Objects are compared member by member, arrays element by element, with an added or removed
// element reported as such; an array whose elements are the same but in another order is one
// difference, Reordered.
void AppendMemberDifferences(const std::string& path, const Json* before, const Json* after,
                             std::vector<MemberDifference>& out);

// "path: before -> after" for the screen: compact JSON, "absent" for a missing member, long
// values shortened; a reordered array is shown whole, since which element moved is the point.
[[nodiscard]] std::string MemberDifferenceText(const MemberDifference& difference);

// {"member": path, "kind": "value" | "reordered" | "length", "a": ..., "b": ...}: the values as
// JSON values, never shortened; "a" or "b" left out where the member is absent; for "length",
// the two element counts.
[[nodiscard]] Json MemberDifferenceJson(const MemberDifference& difference);

}  // namespace orv::probe
