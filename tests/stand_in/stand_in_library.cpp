// A library with the twelve exports that writes what a test scripts, and counts the calls: the
// host packages' tests use it to show how they treat a library that breaks the buffer rules or
// answers differently from one call to the next, which neither real build can be made to do.
// It carries the replay marker, so a package takes it for a test library and calls no COM.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#ifdef _WIN32
#define ORV_STAND_IN_API extern "C" __declspec(dllexport)
#else
#define ORV_STAND_IN_API extern "C" __attribute__((visibility("default")))
#endif

namespace {

constexpr std::array<std::string_view, 12> kExportNames = {
    "GetBindingBios",      "GetBindingHardDrive",    "GetBindingMacAddress", "GetBindingMotherBoard",
    "GetBindingProcessor", "GetBindingUserName",     "GetBindingVideo",      "GetBindingWindows",
    "GetDisplayComputerName", "GetDisplayLocalIpV4", "GetDisplayUserName",   "IsVirtualMachine",
};
constexpr std::size_t kFlagIndex = 11;
// Room for a write past the caller's 32 bytes, which is what some scripts are for.
constexpr std::size_t kMaxWrite = 64;

struct ScriptedExport {
  std::string bytes;        // written on each call (raw bytes, decoded from the script's hex)
  bool firstCallOnly = false;
  std::uint32_t flag = 0;   // IsVirtualMachine's answer
  unsigned calls = 0;
};

struct Script {
  std::array<ScriptedExport, kExportNames.size()> exports{};
  unsigned codePage = 1252;
};

std::mutex scriptMutex;
Script script;

std::optional<std::size_t> ExportIndex(std::string_view name) {
  for (std::size_t i = 0; i < kExportNames.size(); ++i) {
    if (kExportNames[i] == name) return i;
  }
  return std::nullopt;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0 || hex.size() / 2 > kMaxWrite) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

std::optional<unsigned long> Decimal(std::string_view text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  unsigned long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return value;
}

// One "Export=action" entry: hex:<bytes> on every call, once:<bytes> on the first call only,
// flag:<decimal> for IsVirtualMachine, and OrvReplayAnsiCodePage=<decimal>.
bool ApplyEntry(Script& next, std::string_view entry) {
  const std::size_t equals = entry.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view name = entry.substr(0, equals);
  const std::string_view action = entry.substr(equals + 1);
  if (name == "OrvReplayAnsiCodePage") {
    const auto codePage = Decimal(action);
    if (codePage) next.codePage = static_cast<unsigned>(*codePage);
    return codePage.has_value();
  }
  const auto index = ExportIndex(name);
  if (!index) return false;
  ScriptedExport& scripted = next.exports[*index];
  constexpr std::string_view kFlag = "flag:";
  if (action.starts_with(kFlag)) {
    const auto flag = Decimal(action.substr(kFlag.size()));
    if (flag) scripted.flag = static_cast<std::uint32_t>(*flag);
    return flag.has_value();
  }
  constexpr std::string_view kEveryCall = "hex:";
  constexpr std::string_view kFirstCall = "once:";
  const bool once = action.starts_with(kFirstCall);
  if (!once && !action.starts_with(kEveryCall)) return false;
  const auto bytes = FromHex(action.substr(once ? kFirstCall.size() : kEveryCall.size()));
  if (!bytes) return false;
  scripted.bytes = *bytes;
  scripted.firstCallOnly = once;
  return true;
}

void WriteScripted(std::size_t index, unsigned char* buffer) {
  const std::lock_guard lock(scriptMutex);
  ScriptedExport& scripted = script.exports[index];
  ++scripted.calls;
  if (buffer == nullptr || (scripted.firstCallOnly && scripted.calls > 1)) return;
  std::memcpy(buffer, scripted.bytes.data(), scripted.bytes.size());
}

}  // namespace

// Replaces the script and sets every call count to zero; entries are separated by ';'. Returns 0,
// or 1 for a script it cannot read (the old one stays then).
ORV_STAND_IN_API int OrvStandInScript(const char* text) {
  Script next;
  std::string_view rest = text == nullptr ? std::string_view() : std::string_view(text);
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    if (!ApplyEntry(next, rest.substr(0, end))) return 1;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  const std::lock_guard lock(scriptMutex);
  script = next;
  return 0;
}

// How many times the named export was called since the last script; -1 for a name it lacks.
ORV_STAND_IN_API int OrvStandInCalls(const char* exportName) {
  const auto index = ExportIndex(exportName == nullptr ? "" : exportName);
  if (!index) return -1;
  const std::lock_guard lock(scriptMutex);
  return static_cast<int>(script.exports[*index].calls);
}

ORV_STAND_IN_API unsigned OrvReplayAnsiCodePage() {
  const std::lock_guard lock(scriptMutex);
  return script.codePage;
}

// The stand-in answers from its script, never from a snapshot.
ORV_STAND_IN_API int OrvReplayLoadSnapshot(const char* /*utf8Path*/, char* message, unsigned messageSize) {
  constexpr std::string_view kMessage = "the stand-in library loads no snapshot";
  if (message != nullptr && messageSize > kMessage.size()) {
    std::memcpy(message, kMessage.data(), kMessage.size());
    message[kMessage.size()] = '\0';
  }
  return 1;
}

ORV_STAND_IN_API std::uint32_t IsVirtualMachine() {
  const std::lock_guard lock(scriptMutex);
  ScriptedExport& scripted = script.exports[kFlagIndex];
  ++scripted.calls;
  return scripted.flag;
}

#define ORV_STAND_IN_BUFFER_EXPORT(index, name) \
  ORV_STAND_IN_API void name(unsigned char* buffer) { WriteScripted(index, buffer); }

ORV_STAND_IN_BUFFER_EXPORT(0, GetBindingBios)
ORV_STAND_IN_BUFFER_EXPORT(1, GetBindingHardDrive)
ORV_STAND_IN_BUFFER_EXPORT(2, GetBindingMacAddress)
ORV_STAND_IN_BUFFER_EXPORT(3, GetBindingMotherBoard)
ORV_STAND_IN_BUFFER_EXPORT(4, GetBindingProcessor)
ORV_STAND_IN_BUFFER_EXPORT(5, GetBindingUserName)
ORV_STAND_IN_BUFFER_EXPORT(6, GetBindingVideo)
ORV_STAND_IN_BUFFER_EXPORT(7, GetBindingWindows)
ORV_STAND_IN_BUFFER_EXPORT(8, GetDisplayComputerName)
ORV_STAND_IN_BUFFER_EXPORT(9, GetDisplayLocalIpV4)
ORV_STAND_IN_BUFFER_EXPORT(10, GetDisplayUserName)
