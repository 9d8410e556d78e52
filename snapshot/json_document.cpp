#include "json_document.h"

#include <cstdint>
#include <exception>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

#include "hex_codec.h"

namespace orv {
namespace {

constexpr bool IsPlainNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void AppendEscapedByte(std::string& out, std::string_view prefix, std::uint8_t b) {
  out += prefix;
  AppendHexByte(out, b, HexCase::Upper);
}

// nlohmann's messages quote the text it last read, which may hold bytes that are not UTF-8;
// a message must stay printable and fit into JSON output, so such bytes become \xNN.
std::string PrintableAscii(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b >= 0x80) {
      AppendEscapedByte(out, "\\x", b);
    } else {
      out += c;
    }
  }
  return out;
}

// "[json.exception.parse_error.101] parse error at line 1, column 5: ..." loses its tag, and the
// text nlohmann quotes as last read (a whole 1024-digit string, say) is cut short.
std::string WithoutExceptionTag(std::string_view what) {
  constexpr std::size_t kMaxMessage = 200;
  if (!what.empty() && what.front() == '[') {
    const auto end = what.find("] ");
    if (end != std::string_view::npos) what.remove_prefix(end + 2);
  }
  if (what.size() > kMaxMessage) {
    return PrintableAscii(what.substr(0, kMaxMessage)) + "...";
  }
  return PrintableAscii(what);
}

// Empties every container below `node`, deepest first, so that freeing any of them frees only
// empty containers and plain values, which allocates nothing.
void EmptyWithoutAllocating(Json& node) noexcept {
  if (node.is_array()) {
    auto& elements = node.get_ref<Json::array_t&>();
    for (Json& element : elements) EmptyWithoutAllocating(element);
    elements.clear();
  } else if (node.is_object()) {
    auto& members = static_cast<Json::object_t::Container&>(node.get_ref<Json::object_t&>());
    for (auto& member : members) EmptyWithoutAllocating(member.second);
    members.clear();
  }
}

// Builds the ordered tree like nlohmann's own DOM parser, and in addition knows at every event
// which member it stands in, so that an error can name it.
class TrackingBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  TrackingBuilder() { frames_.reserve(kMaxJsonDepth); }  // no frame is ever copied or moved
  TrackingBuilder(const TrackingBuilder&) = delete;
  TrackingBuilder& operator=(const TrackingBuilder&) = delete;
  // The members of the objects still open, freed without allocating as the tree is.
  ~TrackingBuilder() {
    for (Frame& frame : frames_) {
      for (auto& member : frame.members) EmptyWithoutAllocating(member.second);
    }
  }

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool v) { return Put(v) != nullptr; }
  bool number_integer(number_integer_t v) { return Put(v) != nullptr; }
  bool number_unsigned(number_unsigned_t v) { return Put(v) != nullptr; }
  bool number_float(number_float_t v, const string_t& /*text*/) { return Put(v) != nullptr; }
  bool string(string_t& v) { return Put(std::move(v)) != nullptr; }
  bool binary(binary_t& v) { return Put(std::move(v)) != nullptr; }  // not produced by JSON text

  bool start_object(std::size_t /*size*/) { return Open(Json::object()); }
  bool start_array(std::size_t /*size*/) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(string_t& name) {
    Frame& frame = frames_.back();
    if (!frame.names.insert(name).second) {
      return Fail(ChildPath(frame, name), "duplicate member");
    }
    frame.key = std::move(name);
    frame.keyPending = true;
    return true;
  }

  bool parse_error(std::size_t /*position*/, const std::string& lastToken,
                   const nlohmann::detail::exception& ex) {
    if (ex.id == 406) {  // a number beyond double, such as 1e400
      return Fail(CurrentPath(), "number out of range: " + PrintableAscii(lastToken.substr(0, 40)));
    }
    return Fail(CurrentPath(), "malformed JSON, " + WithoutExceptionTag(ex.what()));
  }

  JsonTree& document() { return root_; }
  const std::string& error() const { return error_; }

 private:
  struct Frame {
    Json* node = nullptr;
    std::string path;
    int registryLevel = 0;  // 1: the registry's key map, 2: one key's value map
    std::unordered_set<std::string> names;  // members seen so far, for duplicates
    // An open object's members, moved into it when it closes. Not the object itself: its
    // members are pairs with a const name, which a growing vector copies, subtree and all,
    // rather than moves (and a failed copy is a tree freed while memory is short).
    std::vector<std::pair<std::string, Json>> members;
    std::string key;
    bool keyPending = false;
    std::size_t elements = 0;  // arrays: elements started so far
  };

  std::string ChildPath(const Frame& frame, std::string_view name) const {
    return frame.registryLevel != 0 ? QuotedPath(frame.path, name) : MemberPath(frame.path, name);
  }

  std::string CurrentPath() const {
    if (frames_.empty()) return std::string(kDocumentPath);
    const Frame& frame = frames_.back();
    std::string path = frame.node->is_array() ? IndexPath(frame.path, frame.elements)
                       : frame.keyPending     ? ChildPath(frame, frame.key)
                                              : frame.path;
    return path.empty() ? std::string(kDocumentPath) : path;
  }

  bool Fail(std::string path, std::string_view what) {
    if (error_.empty()) error_ = std::move(path) + ": " + std::string(what);
    return false;
  }

  // Places a value where the parser stands and returns it. A container stays the last element
  // of its parent while it is open, and nothing is added to the parent meanwhile, so the
  // pointer stays valid until the container closes.
  Json* Put(Json value) {
    if (frames_.empty()) {
      root_.get() = std::move(value);
      return &root_.get();
    }
    Frame& frame = frames_.back();
    if (frame.node->is_object()) {
      frame.members.emplace_back(std::move(frame.key), std::move(value));
      frame.keyPending = false;
      return &frame.members.back().second;
    }
    auto& elements = frame.node->get_ref<Json::array_t&>();
    elements.push_back(std::move(value));
    ++frame.elements;
    return &elements.back();
  }

  bool Open(Json container) {
    std::string path;
    int registryLevel = 0;
    if (!frames_.empty()) {
      const Frame& parent = frames_.back();
      if (parent.node->is_object()) {
        path = ChildPath(parent, parent.key);
        if (frames_.size() == 1 && parent.key == "registry") {
          registryLevel = 1;
        } else if (parent.registryLevel == 1) {
          registryLevel = 2;
        }
      } else {
        path = IndexPath(parent.path, parent.elements);
      }
    }
    if (frames_.size() >= kMaxJsonDepth) {
      return Fail(path.empty() ? std::string(kDocumentPath) : path,
                  "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    Json* node = Put(std::move(container));
    Frame frame;
    frame.node = node;
    frame.path = std::move(path);
    frame.registryLevel = registryLevel;
    frames_.push_back(std::move(frame));
    return true;
  }

  bool Close() {
    Frame& frame = frames_.back();
    if (frame.node->is_object()) {
      // Past ordered_map's own emplace, which searches every member: our duplicate check has
      // done that already, and an object of a million members must not take quadratic time.
      // Reserved first, so that every member is moved, none copied.
      auto& members = static_cast<Json::object_t::Container&>(frame.node->get_ref<Json::object_t&>());
      members.reserve(frame.members.size());
      for (auto& member : frame.members) members.emplace_back(std::move(member.first), std::move(member.second));
    }
    frames_.pop_back();
    return true;
  }

  JsonTree root_;  // freed without allocating when the parse ends early, out of memory
  std::vector<Frame> frames_;
  std::string error_;
};

}  // namespace

JsonTree& JsonTree::operator=(JsonTree&& other) noexcept {
  EmptyWithoutAllocating(json_);
  json_ = std::move(other.json_);
  return *this;
}

JsonTree::~JsonTree() { EmptyWithoutAllocating(json_); }

std::string MemberPath(std::string_view parent, std::string_view name) {
  bool plain = !name.empty();
  for (const char c : name) plain = plain && IsPlainNameChar(c);
  if (!plain) return QuotedPath(parent, name);
  std::string path(parent);
  if (!path.empty()) path += '.';
  path += name;
  return path;
}

std::string QuotedPath(std::string_view parent, std::string_view name) {
  std::string path(parent);
  path += "[\"";
  for (const char c : name) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x20 || b == 0x7F) {
      AppendEscapedByte(path, "\\u00", b);
    } else {
      path += c;
    }
  }
  path += "\"]";
  return path;
}

std::string IndexPath(std::string_view parent, std::size_t index) {
  std::string path(parent);
  path += '[';
  path += std::to_string(index);
  path += ']';
  return path;
}

JsonParseResult ParseJsonDocument(std::string_view text) {
  JsonParseResult result;
  // nlohmann's lexer takes a zero byte for the end of input, so "{...}\0garbage" would pass. No
  // JSON text holds a raw zero byte (inside strings it must be escaped).
  if (const auto zero = text.find('\0'); zero != std::string_view::npos) {
    result.error = std::string(kDocumentPath) + ": malformed JSON, a zero byte at offset " + std::to_string(zero);
    return result;
  }
  try {
    TrackingBuilder builder;
    const bool ok = Json::sax_parse(text.data(), text.data() + text.size(), &builder,
                                    nlohmann::detail::input_format_t::json, /*strict=*/true,
                                    /*ignore_comments=*/false);
    if (ok && builder.error().empty()) {
      result.ok = true;
      result.document = std::move(builder.document());
    } else {
      result.error = builder.error().empty() ? std::string(kDocumentPath) + ": malformed JSON"
                                             : builder.error();
    }
  } catch (const std::bad_alloc&) {
    result = {};
    result.error = std::string(kDocumentPath) + ": out of memory";
  } catch (const std::exception& e) {
    result = {};
    result.error = std::string(kDocumentPath) + ": " + WithoutExceptionTag(e.what());
  }
  return result;
}

}  // namespace orv
