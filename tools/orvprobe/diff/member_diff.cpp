#include "diff/member_diff.h"

#include <algorithm>

namespace orv::probe {
namespace {

// Enough for a serial number, an address or a brand text; identify data and descriptors are cut.
constexpr std::size_t kShownValueLength = 96;

std::string Shown(const Json* value) {
  if (value == nullptr) return "absent";
  std::string text = value->dump(-1, ' ', true);
  if (text.size() > kShownValueLength) {
    const std::size_t rest = text.size() - kShownValueLength;
    text.resize(kShownValueLength);
    text.append("... (").append(std::to_string(rest)).append(" more characters)");
  }
  return text;
}

std::vector<std::string> SortedElements(const Json& array) {
  std::vector<std::string> elements;
  for (const Json& element : array) elements.push_back(element.dump());
  std::sort(elements.begin(), elements.end());
  return elements;
}

void AppendArrayDifferences(const std::string& path, const Json& before, const Json& after,
                            std::vector<MemberDifference>& out) {
  if (before.size() == after.size() && SortedElements(before) == SortedElements(after)) {
    out.push_back({path, "reordered: " + Shown(&before), Shown(&after)});
    return;
  }
  if (before.size() != after.size()) {
    out.push_back({path, std::to_string(before.size()) + " elements", std::to_string(after.size()) + " elements"});
  }
  const std::size_t count = std::max(before.size(), after.size());
  for (std::size_t i = 0; i < count; ++i) {
    AppendMemberDifferences(IndexPath(path, i), i < before.size() ? &before[i] : nullptr,
                            i < after.size() ? &after[i] : nullptr, out);
  }
}

void AppendObjectDifferences(const std::string& path, const Json& before, const Json& after,
                             std::vector<MemberDifference>& out) {
  for (const auto& [name, value] : before.items()) {
    const auto other = after.find(name);
    AppendMemberDifferences(MemberPath(path, name), &value, other == after.end() ? nullptr : &*other, out);
  }
  for (const auto& [name, value] : after.items()) {
    if (!before.contains(name)) AppendMemberDifferences(MemberPath(path, name), nullptr, &value, out);
  }
}

}  // namespace

void AppendMemberDifferences(const std::string& path, const Json* before, const Json* after,
                             std::vector<MemberDifference>& out) {
  if (before != nullptr && after != nullptr && *before == *after) return;
  if (before != nullptr && after != nullptr && before->is_object() && after->is_object()) {
    AppendObjectDifferences(path, *before, *after, out);
  } else if (before != nullptr && after != nullptr && before->is_array() && after->is_array()) {
    AppendArrayDifferences(path, *before, *after, out);
  } else if (before != nullptr || after != nullptr) {
    out.push_back({path, Shown(before), Shown(after)});
  }
}

}  // namespace orv::probe
