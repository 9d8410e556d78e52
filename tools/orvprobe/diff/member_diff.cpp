#include "diff/member_diff.h"

#include <algorithm>

namespace orv::probe {
namespace {

// Enough for a serial number, an address or a brand text; identify data and descriptors are cut.
constexpr std::size_t kShownValueLength = 96;

std::string Compact(const std::optional<Json>& value) {
  return value ? value->dump(-1, ' ', true) : std::string("absent");
}

std::string Shortened(const std::optional<Json>& value) {
  std::string text = Compact(value);
  if (text.size() > kShownValueLength) {
    const std::size_t rest = text.size() - kShownValueLength;
    text.resize(kShownValueLength);
    text.append("... (").append(std::to_string(rest)).append(" more characters)");
  }
  return text;
}

std::optional<Json> Copy(const Json* value) { return value ? std::optional<Json>(*value) : std::nullopt; }

std::vector<std::string> SortedElements(const Json& array) {
  std::vector<std::string> elements;
  for (const Json& element : array) elements.push_back(element.dump());
  std::sort(elements.begin(), elements.end());
  return elements;
}

void AppendArrayDifferences(const std::string& path, const Json& before, const Json& after,
                            std::vector<MemberDifference>& out) {
  if (before.size() == after.size() && SortedElements(before) == SortedElements(after)) {
    out.push_back({path, DifferenceKind::Reordered, before, after});
    return;
  }
  if (before.size() != after.size()) {
    out.push_back({path, DifferenceKind::Length, Json(before.size()), Json(after.size())});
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
    out.push_back({path, DifferenceKind::Value, Copy(before), Copy(after)});
  }
}

std::string MemberDifferenceText(const MemberDifference& d) {
  std::string out = d.path + ": ";
  switch (d.kind) {
    case DifferenceKind::Reordered:
      return out.append("reordered: ").append(Compact(d.before)).append(" -> ").append(Compact(d.after));
    case DifferenceKind::Length:
      return out.append(Compact(d.before)).append(" elements -> ").append(Compact(d.after)).append(" elements");
    case DifferenceKind::Value:
      break;
  }
  return out.append(Shortened(d.before)).append(" -> ").append(Shortened(d.after));
}

Json MemberDifferenceJson(const MemberDifference& d) {
  const char* kind = d.kind == DifferenceKind::Reordered ? "reordered" : d.kind == DifferenceKind::Length ? "length" : "value";
  Json entry = {{"member", d.path}, {"kind", kind}};
  if (d.before) entry["a"] = *d.before;
  if (d.after) entry["b"] = *d.after;
  return entry;
}

}  // namespace orv::probe
