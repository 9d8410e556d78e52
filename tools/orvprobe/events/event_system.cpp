#include "events/event_system.h"

#include <algorithm>

#include "events/event_values.h"
#include "platform/emulated/emulated_platform.h"
#include "snapshot_text.h"
#include "sources/system/windows_identity.h"

namespace orv::probe {
namespace {

constexpr std::size_t kComputerNameChars = 15;  // a NetBIOS name
constexpr std::size_t kDeviceIdBytes = 127;
constexpr std::string_view kNewUserName = "renamed-user";
constexpr std::string_view kNewComputerName = "RENAMED-PC";
constexpr std::string_view kNewProductId = "00330-80000-00000-AA001";
constexpr std::string_view kNewDeviceId = "PCI\\VEN_1002&DEV_73FF&SUBSYS_0E361002&REV_C1";
constexpr std::string_view kOtherDeviceId = "PCI\\VEN_8086&DEV_46A6&SUBSYS_0B131028&REV_0C";

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

// The name as the snapshot's byte text writes it: one character U+0000..U+00FF per byte.
std::optional<Bytes> ByteText(std::string_view utf8) {
  TextFault fault;
  return DecodeByteText(utf8, fault);
}

std::string Shown(const Bytes& bytes) { return EncodeByteText(bytes); }

// A NetBIOS name's characters, ASCII only whatever the locale.
bool IsNameCharacter(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '-'; }

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return out;
}

}  // namespace

// A new installation has a new ProductId, written under the key this installation's version
// reads (the NT key, or the older one on Windows 2000).
EventOutcome ReinstallWindows(Snapshot& snapshot, const std::optional<std::string>& given) {
  if (given && !IsPlainValue(*given, 64)) return Refused("the ProductId must be 1 to 64 printable ASCII characters without spaces");
  const EmulatedVersionQuery version(snapshot);
  const std::string_view keyPath = ProductIdKeyFor(version.ReadVersion());
  auto key = std::find_if(snapshot.registry.begin(), snapshot.registry.end(), [&](const SnapshotRegistryKey& k) { return SameName(k.path, keyPath); });
  if (key == snapshot.registry.end()) key = snapshot.registry.insert(snapshot.registry.end(), {std::string(keyPath), {}});
  auto value = std::find_if(key->values.begin(), key->values.end(), [](const SnapshotRegistryValue& v) { return SameName(v.name, kProductIdValue); });
  if (value == key->values.end()) value = key->values.insert(key->values.end(), {std::string(kProductIdValue), {}, true});
  const std::string old = value->isString ? TextOf(value->stored) : std::string();
  const std::string next = given.value_or(old.empty() || AnotherText(old) == old ? std::string(kNewProductId) : AnotherText(old));
  if (next == old) return Refused("the ProductId is " + next + " already");
  value->stored = BytesOf(next);
  value->stored.push_back(0);  // a string value keeps its terminating zero
  value->isString = true;
  return Applied("ProductId " + (old.empty() ? std::string("(none)") : old) + " -> " + next);
}

EventOutcome RenameAccount(Snapshot& snapshot, const std::optional<std::string>& given) {
  if (!snapshot.userName) return Refused("the snapshot's user name cannot be read (GetUserNameA fails), so there is none to rename");
  const Bytes old = *snapshot.userName;
  std::optional<Bytes> next = given ? ByteText(*given) : BytesOf(kNewUserName);
  if (!next || next->empty() || std::find(next->begin(), next->end(), 0) != next->end()) {
    return Refused("the name must be 1 or more characters of U+0001 to U+00FF, one byte each in the snapshot's code page");
  }
  if (!given && *next == old) next->push_back('2');
  if (*next == old) return Refused("the account is named " + Shown(old) + " already");
  snapshot.userName = next;
  return Applied("account " + Shown(old) + " -> " + Shown(*next));
}

// The NetBIOS name (upper case, at most 15 characters) and the host name it resolves by, so
// that the address the host name gives stays what it was.
EventOutcome RenameComputer(Snapshot& snapshot, const std::optional<std::string>& given) {
  if (!snapshot.computerName) return Refused("the snapshot's computer name cannot be read (GetComputerNameA fails)");
  const bool plain = given && IsPlainValue(*given, kComputerNameChars) &&
                     std::all_of(given->begin(), given->end(), [](char c) { return IsNameCharacter(c); });
  if (given && !plain) return Refused("the name must be 1 to 15 letters, digits or hyphens");
  const std::string old = TextOf(*snapshot.computerName);
  std::string next = Upper(given.value_or(std::string(kNewComputerName)));
  if (!given && next == old) next.push_back('2');
  if (next == old) return Refused("the computer is named " + next + " already");
  snapshot.computerName = BytesOf(next);
  if (snapshot.sockets.hostName) snapshot.sockets.hostName = BytesOf(given.value_or(std::string(kNewComputerName)));
  return Applied("computer " + old + " -> " + next);
}

EventOutcome ReplaceDisplayAdapter(Snapshot& snapshot, const std::optional<std::string>& given) {
  if (given && !IsPlainValue(*given, kDeviceIdBytes)) return Refused("the device id must be 1 to 127 printable ASCII characters without spaces");
  if (!snapshot.display) return Refused("the snapshot has no display device 0 to replace");
  const std::string old = TextOf(snapshot.display->deviceId);
  const std::string next = given.value_or(std::string(old == kNewDeviceId ? kOtherDeviceId : kNewDeviceId));
  if (next == old) return Refused("the display adapter is " + next + " already");
  snapshot.display->deviceId = BytesOf(next);
  snapshot.display->deviceString = BytesOf("another graphics card");
  return Applied("display adapter " + old + " -> " + next);
}

}  // namespace orv::probe
