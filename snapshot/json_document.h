#pragma once
// Reading a JSON document into nlohmann's ordered tree (document order decides "first match"
// in replay), and the member paths that every snapshot error message starts with.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace orv {

using Json = nlohmann::ordered_json;

// Deeper than any snapshot needs (wmi.classes.X.objects[i].name is six levels) and shallow
// enough that no recursive walk over the tree, ours or nlohmann's, can exhaust the stack.
inline constexpr std::size_t kMaxJsonDepth = 64;

// A parsed tree that frees itself without allocating. nlohmann frees a tree by first moving its
// elements onto a stack it allocates, so a large tree freed while memory is short throws from a
// destructor, and the process ends in std::terminate: a load that ran out of memory would never
// get to say so. These trees are at most kMaxJsonDepth deep, so they are emptied depth first on
// the call stack instead, and nlohmann then frees only empty containers.
class JsonTree {
 public:
  JsonTree() = default;
  explicit JsonTree(Json json) noexcept : json_(std::move(json)) {}
  JsonTree(JsonTree&& other) noexcept : json_(std::move(other.json_)) {}
  JsonTree& operator=(JsonTree&& other) noexcept;
  JsonTree(const JsonTree&) = delete;
  JsonTree& operator=(const JsonTree&) = delete;
  ~JsonTree();

  [[nodiscard]] Json& get() { return json_; }
  [[nodiscard]] const Json& get() const { return json_; }

 private:
  Json json_;
};

struct JsonParseResult {
  bool ok = false;
  JsonTree document;  // the whole tree when ok
  std::string error;  // otherwise "<path>: <what is wrong>"
};

// Strict JSON (no comments, nothing after the value). Besides malformed JSON, rejects a member
// name that appears twice in one object (JSON leaves its meaning open) and nesting deeper than
// kMaxJsonDepth. The path of an error is where the parser stood, for example `os.major` for
// 1e400 there. Never throws for bad input.
[[nodiscard]] JsonParseResult ParseJsonDocument(std::string_view text);

// Paths. The whole document is "document"; a top-level member is its name. A member name made
// only of ASCII letters, digits and '_' follows a dot (`drives.physical[2].identify.EC`); any
// other name is written verbatim between [" and "] (`wmi.classes["My Class"]`), with control
// characters shown as \u00XX. Registry key paths and value names are always written in that
// bracket form, as they carry backslashes and spaces:
// registry["SOFTWARE\Microsoft\Windows NT\CurrentVersion"]["ProductId"].
inline constexpr std::string_view kDocumentPath = "document";
[[nodiscard]] std::string MemberPath(std::string_view parent, std::string_view name);
[[nodiscard]] std::string QuotedPath(std::string_view parent, std::string_view name);
[[nodiscard]] std::string IndexPath(std::string_view parent, std::size_t index);

}  // namespace orv
