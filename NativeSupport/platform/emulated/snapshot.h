#pragma once
// A machine snapshot held in memory: what one machine's platform answered to the calls the
// library makes. It is plain data, already validated; the JSON form is read and written by the
// snapshot library at the top of the tree (snapshot/), so the library itself never parses JSON.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bytes.h"
#include "cpuid_registers.h"
#include "platform/os_version.h"
#include "platform/wmi_query.h"

namespace orv {

inline constexpr std::uint32_t kSnapshotFormatVersion = 1;
inline constexpr std::uint32_t kCodePageWindows1252 = 1252;
inline constexpr std::uint32_t kCodePageUtf8 = 65001;
// The ANSI code pages a snapshot may hold, in ascending order: every Windows ANSI code page, which
// the emulated platform converts with its tables, and UTF-8.
inline constexpr std::array<std::uint32_t, 15> kSnapshotCodePages = {874,  932,  936,  949,  950,  1250, 1251, 1252,
                                                                     1253, 1254, 1255, 1256, 1257, 1258, 65001};

// A registry value as stored: a string value keeps its terminating zero in `stored`.
struct SnapshotRegistryValue {
  std::string name;  // matched without regard to ASCII case
  Bytes stored;
  bool isString = true;  // REG_SZ when true, REG_BINARY otherwise

  friend bool operator==(const SnapshotRegistryValue&, const SnapshotRegistryValue&) = default;
};

struct SnapshotRegistryKey {
  std::string path;  // under HKEY_LOCAL_MACHINE, matched without regard to ASCII case
  std::vector<SnapshotRegistryValue> values;  // in document order

  friend bool operator==(const SnapshotRegistryKey&, const SnapshotRegistryKey&) = default;
};

struct SnapshotSockets {
  bool startup = true;
  bool hostStarted = false;
  std::optional<Bytes> hostName;                                   // nullopt: gethostname fails
  std::optional<std::vector<std::array<std::uint8_t, 4>>> addresses;  // nullopt: gethostbyname fails

  friend bool operator==(const SnapshotSockets&, const SnapshotSockets&) = default;
};

struct SnapshotAdapter {
  std::uint32_t type = 0;
  std::array<std::uint8_t, 8> address{};  // shorter addresses padded with zero bytes
  std::string description;                // for readers only

  friend bool operator==(const SnapshotAdapter&, const SnapshotAdapter&) = default;
};

struct SnapshotAdapters {
  std::optional<std::uint32_t> result;  // nullopt: computed from the list
  std::vector<SnapshotAdapter> list;

  friend bool operator==(const SnapshotAdapters&, const SnapshotAdapters&) = default;
};

struct SnapshotDisplay {
  Bytes deviceId;  // at most 127 bytes
  Bytes deviceString;
  std::uint32_t stateFlags = 0;

  friend bool operator==(const SnapshotDisplay&, const SnapshotDisplay&) = default;
};

// Text is a VT_BSTR value, Null VT_NULL, Other a value of any other type.
using SnapshotWmiValueKind = WmiValueKind;

struct SnapshotWmiProperty {
  std::string name;  // matched without regard to ASCII case
  SnapshotWmiValueKind kind = SnapshotWmiValueKind::Null;
  std::u16string text;  // the UTF-16 code units of a Text value

  friend bool operator==(const SnapshotWmiProperty&, const SnapshotWmiProperty&) = default;
};

struct SnapshotWmiObject {
  std::vector<SnapshotWmiProperty> properties;

  friend bool operator==(const SnapshotWmiObject&, const SnapshotWmiObject&) = default;
};

struct SnapshotWmiClass {
  std::string name;  // Win32_BaseBoard, Win32_BIOS; matched without regard to ASCII case
  bool queryFails = false;
  std::optional<std::uint32_t> nextFailsAfter;
  std::vector<SnapshotWmiObject> objects;

  friend bool operator==(const SnapshotWmiClass&, const SnapshotWmiClass&) = default;
};

struct SnapshotWmi {
  bool com = true;
  bool connect = true;
  bool blanket = true;
  std::vector<SnapshotWmiClass> classes;

  friend bool operator==(const SnapshotWmi&, const SnapshotWmi&) = default;
};

enum class SnapshotDriveAccess { ReadWrite, QueryOnly, None };

inline constexpr std::size_t kIdentifyDataSize = 512;
inline constexpr std::size_t kMaxStorageDescriptorSize = 10000;

struct SnapshotPhysicalDrive {
  std::uint32_t number = 0;  // 0 to 15
  SnapshotDriveAccess access = SnapshotDriveAccess::ReadWrite;
  std::optional<std::uint8_t> smartIdeDeviceMap;  // nullopt: SMART_GET_VERSION fails
  std::optional<Bytes> identifyDevice;            // command 0xEC, 512 bytes; nullopt: request fails
  std::optional<Bytes> identifyPacketDevice;      // command 0xA1, 512 bytes; nullopt: request fails
  std::optional<Bytes> fallbackIdentify;          // already defaulted to identifyDevice by the loader
  std::optional<Bytes> storageDescriptor;         // nullopt: the request fails

  friend bool operator==(const SnapshotPhysicalDrive&, const SnapshotPhysicalDrive&) = default;
};

struct SnapshotScsiPort {
  std::uint32_t port = 0;                        // 0 to 15
  std::array<std::optional<Bytes>, 2> targets;  // 512 bytes each; nullopt: the request fails

  friend bool operator==(const SnapshotScsiPort&, const SnapshotScsiPort&) = default;
};

struct SnapshotDrives {
  std::vector<SnapshotPhysicalDrive> physical;
  std::vector<SnapshotScsiPort> scsi;

  friend bool operator==(const SnapshotDrives&, const SnapshotDrives&) = default;
};

// The parts of a snapshot, one for each top-level member that holds what the machine answered.
// A recording names the ones it read, so that a part it never asked about is not taken for a
// machine that lacks the component.
enum class SnapshotSection : std::uint8_t {
  AnsiCodePage,
  Os,
  UserName,
  ComputerName,
  Registry,
  Sockets,
  Adapters,
  Display,
  Cpuid,
  Wmi,
  Drives,
};

inline constexpr std::size_t kSnapshotSectionCount = 11;

// The member names, in the order of SnapshotSection and of a written document.
inline constexpr std::array<std::string_view, kSnapshotSectionCount> kSnapshotSectionNames = {
    "ansiCodePage", "os", "userName", "computerName", "registry", "sockets",
    "adapters", "display", "cpuid", "wmi", "drives"};

[[nodiscard]] constexpr std::string_view SnapshotSectionName(SnapshotSection section) {
  return kSnapshotSectionNames[static_cast<std::size_t>(section)];
}

// Which sections a snapshot holds as recorded.
class SnapshotSections {
 public:
  constexpr SnapshotSections() = default;
  constexpr SnapshotSections(std::initializer_list<SnapshotSection> sections) {
    for (const SnapshotSection section : sections) Add(section);
  }

  [[nodiscard]] constexpr bool Has(SnapshotSection section) const { return (bits_ & Bit(section)) != 0; }
  constexpr void Add(SnapshotSection section) { bits_ |= Bit(section); }

  friend bool operator==(const SnapshotSections&, const SnapshotSections&) = default;

 private:
  static constexpr std::uint32_t Bit(SnapshotSection section) {
    return std::uint32_t{1} << static_cast<unsigned>(section);
  }
  std::uint32_t bits_ = 0;
};

struct Snapshot {
  std::uint32_t ansiCodePage = kCodePageWindows1252;
  std::optional<OsVersion> os = OsVersion{10, 0, kPlatformWin32Nt};  // nullopt: GetVersionExA fails
  std::optional<Bytes> userName;      // nullopt: GetUserNameA fails
  std::optional<Bytes> computerName;  // nullopt: GetComputerNameA fails
  std::vector<SnapshotRegistryKey> registry;
  SnapshotSockets sockets;
  SnapshotAdapters adapters;
  std::optional<SnapshotDisplay> display;  // nullopt: no display device 0
  std::map<std::uint32_t, CpuidRegisters> cpuid;  // leaf to answer; sub-leaf is always 0
  SnapshotWmi wmi;
  SnapshotDrives drives;
  std::optional<std::string> comment;  // free text for people reading the snapshot; replay ignores it
  // The sections a recording read. nullopt when the document names none (written by hand, or
  // recorded before recordings named their sections): then every section counts as recorded.
  std::optional<SnapshotSections> recorded;

  [[nodiscard]] bool IsRecorded(SnapshotSection section) const { return !recorded || recorded->Has(section); }

  // The recorder's mark. The first one makes the snapshot a recording that holds only the
  // sections marked.
  void MarkRecorded(SnapshotSection section) {
    if (!recorded) recorded.emplace();
    recorded->Add(section);
  }

  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

}  // namespace orv
