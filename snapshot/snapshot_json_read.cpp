// Reading the JSON form of a snapshot. Every member is checked against the format before the
// snapshot is handed on; the first fault ends the reading and is the one message reported.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <map>
#include <new>
#include <string>

#include "bounded_file.h"
#include "file_path.h"
#include "json_document.h"
#include "snapshot_json.h"
#include "snapshot_text.h"

namespace orv {
namespace {

constexpr std::uint32_t kMaxDriveNumber = 15;
constexpr std::uint32_t kMaxScsiPort = 15;
constexpr std::size_t kMaxDisplayDeviceIdSize = 127;
constexpr std::size_t kMaxAdapterAddressSize = 8;

const char* TypeName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::null: return "null";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "a value of another kind";
  }
}

std::string CodePointText(char32_t cp) {
  std::string digits;
  for (char32_t v = cp; v != 0 || digits.size() < 4; v >>= 4) {
    digits.insert(digits.begin(), HexDigit(static_cast<std::uint8_t>(v), HexCase::Upper));
  }
  return "U+" + digits;
}

const Json* Find(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

class Reader {
 public:
  const std::string& error() const { return error_; }

  bool Fail(const std::string& path, const std::string& what) {
    if (error_.empty()) error_ = path + ": " + what;
    return false;
  }

  bool WrongType(const std::string& path, const char* expected, const Json& v) {
    return Fail(path, std::string("expected ") + expected + ", found " + TypeName(v));
  }

  bool Expect(const std::string& path, const Json& v, Json::value_t type, const char* expected) {
    return v.type() == type || WrongType(path, expected, v);
  }

  bool Object(const std::string& path, const Json& v) { return Expect(path, v, Json::value_t::object, "an object"); }
  bool Array(const std::string& path, const Json& v) { return Expect(path, v, Json::value_t::array, "an array"); }
  bool String(const std::string& path, const Json& v) { return Expect(path, v, Json::value_t::string, "a string"); }

  bool Required(const std::string& parent, const Json& object, const char* name, const Json*& out) {
    out = Find(object, name);
    return out != nullptr || Fail(MemberPath(parent, name), "required member missing");
  }

  // A number must be a whole one: 1.5 is refused, while 1e1 and 2.0 name the integers 10 and 2
  // and are read as such, since some JSON writers put every number in floating-point form.
  bool Unsigned(const std::string& path, const Json& v, std::uint64_t max, std::uint64_t& out) {
    const std::string range = "out of range 0 to " + std::to_string(max);
    if (v.is_number_unsigned()) {
      out = v.get<std::uint64_t>();
      return out <= max || Fail(path, range);
    }
    if (v.is_number_integer()) return Fail(path, range);  // negative
    if (v.is_number_float()) {
      const double d = v.get<double>();
      // Integers beyond 64 bits (2^64) reach us as floating point; every double of magnitude
      // 2^53 or more is whole.
      const bool whole = std::fabs(d) >= 9007199254740992.0 || std::trunc(d) == d;
      if (!whole) return Fail(path, "not an integer");
      if (d < 0 || d > static_cast<double>(max)) return Fail(path, range);
      out = static_cast<std::uint64_t>(d);  // exact: whole and at most 2^32 here
      return true;
    }
    return WrongType(path, "a number", v);
  }

  bool U32(const std::string& path, const Json& v, std::uint32_t& out, std::uint32_t max = UINT32_MAX) {
    std::uint64_t value = 0;
    if (!Unsigned(path, v, max, value)) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
  }

  bool Bool(const std::string& path, const Json& v, bool& out) {
    if (!Expect(path, v, Json::value_t::boolean, "a boolean")) return false;
    out = v.get<bool>();
    return true;
  }

  bool ByteText(const std::string& path, const Json& v, Bytes& out) {
    if (!String(path, v)) return false;
    TextFault fault;
    auto bytes = DecodeByteText(v.get_ref<const std::string&>(), fault);
    if (!bytes) {
      return Fail(path, "character " + CodePointText(fault.character) + " at index " +
                            std::to_string(fault.index) + " is above U+00FF");
    }
    out = std::move(*bytes);
    return true;
  }

  // `null` where the format says the call fails; otherwise the value as `read` takes it.
  bool BytesOrNull(const std::string& path, const Json& v, std::optional<Bytes>& out,
                   bool (Reader::*read)(const std::string&, const Json&, Bytes&), const char* kinds) {
    if (v.is_null()) {
      out.reset();
      return true;
    }
    if (!v.is_string()) return WrongType(path, kinds, v);
    Bytes bytes;
    if (!(this->*read)(path, v, bytes)) return false;
    out = std::move(bytes);
    return true;
  }

  bool ByteTextOrNull(const std::string& path, const Json& v, std::optional<Bytes>& out) {
    return BytesOrNull(path, v, out, &Reader::ByteText, "a string or null");
  }

  bool Hex(const std::string& path, const Json& v, Bytes& out) {
    if (!String(path, v)) return false;
    HexFault fault = HexFault::None;
    std::size_t index = 0;
    auto bytes = DecodeHex(v.get_ref<const std::string&>(), fault, index);
    if (!bytes) {
      return Fail(path, fault == HexFault::OddLength ? std::string("odd number of hex digits")
                                                     : "not a hex digit at index " + std::to_string(index));
    }
    out = std::move(*bytes);
    return true;
  }

  bool HexOrNull(const std::string& path, const Json& v, std::optional<Bytes>& out) {
    return BytesOrNull(path, v, out, &Reader::Hex, "a hex string or null");
  }

  bool Register(const std::string& path, const Json& v, std::uint32_t& out) {
    if (!String(path, v)) return false;
    const auto value = DecodeRegister(v.get_ref<const std::string&>());
    if (!value) return Fail(path, "not a register: exactly 8 hex digits expected");
    out = *value;
    return true;
  }

  bool IdentifyData(const std::string& path, const std::optional<Bytes>& data) {
    return !data || data->size() == kIdentifyDataSize ||
           Fail(path, "identify data must be exactly 512 bytes, found " + std::to_string(data->size()));
  }

  bool AtMost(const std::string& path, std::size_t size, std::size_t max) {
    return size <= max ||
           Fail(path, "at most " + std::to_string(max) + " bytes, found " + std::to_string(size));
  }

 private:
  std::string error_;
};

bool ReadOs(Reader& r, const Json& v, std::optional<OsVersion>& out) {
  const std::string path = "os";
  if (v.is_null()) {
    out.reset();
    return true;
  }
  if (!v.is_object()) return r.WrongType(path, "an object or null", v);
  // Inside an object the members default one by one; only an absent `os` means Windows 10.
  OsVersion os{0, 0, kPlatformWin32Nt};
  if (const Json* m = Find(v, "major"); m && !r.U32(MemberPath(path, "major"), *m, os.major)) return false;
  if (const Json* m = Find(v, "minor"); m && !r.U32(MemberPath(path, "minor"), *m, os.minor)) return false;
  if (const Json* m = Find(v, "platformId"); m && !r.U32(MemberPath(path, "platformId"), *m, os.platformId)) {
    return false;
  }
  out = os;
  return true;
}

bool ReadRegistry(Reader& r, const Json& v, std::vector<SnapshotRegistryKey>& out) {
  const std::string path = "registry";
  if (!r.Object(path, v)) return false;
  for (const auto& [keyPath, values] : v.items()) {
    const std::string keyAt = QuotedPath(path, keyPath);
    if (!r.Object(keyAt, values)) return false;
    SnapshotRegistryKey key{keyPath, {}};
    for (const auto& [name, value] : values.items()) {
      const std::string valueAt = QuotedPath(keyAt, name);
      SnapshotRegistryValue stored{name, {}, true};
      if (value.is_string()) {
        if (!r.ByteText(valueAt, value, stored.stored)) return false;
        stored.stored.push_back(0);  // a string value is stored with its terminating zero
      } else if (value.is_object()) {
        const Json* hex = nullptr;
        if (!r.Required(valueAt, value, "hex", hex) || !r.Hex(MemberPath(valueAt, "hex"), *hex, stored.stored)) {
          return false;
        }
        stored.isString = false;
      } else {
        return r.WrongType(valueAt, "a string or an object {\"hex\": ...}", value);
      }
      key.values.push_back(std::move(stored));
    }
    out.push_back(std::move(key));
  }
  return true;
}

bool ReadSockets(Reader& r, const Json& v, SnapshotSockets& out) {
  const std::string path = "sockets";
  if (!r.Object(path, v)) return false;
  if (const Json* m = Find(v, "startup"); m && !r.Bool(MemberPath(path, "startup"), *m, out.startup)) return false;
  if (const Json* m = Find(v, "hostStarted"); m && !r.Bool(MemberPath(path, "hostStarted"), *m, out.hostStarted)) {
    return false;
  }
  if (const Json* m = Find(v, "hostName"); m && !r.ByteTextOrNull(MemberPath(path, "hostName"), *m, out.hostName)) {
    return false;
  }
  if (const Json* m = Find(v, "addresses"); m && !m->is_null()) {
    const std::string at = MemberPath(path, "addresses");
    if (!m->is_array()) return r.WrongType(at, "an array or null", *m);
    std::vector<std::array<std::uint8_t, 4>> addresses;
    for (std::size_t i = 0; i < m->size(); ++i) {
      const std::string itemAt = IndexPath(at, i);
      const Json& item = (*m)[i];
      if (!r.String(itemAt, item)) return false;
      const auto address = DecodeDottedAddress(item.get_ref<const std::string&>());
      if (!address) {
        return r.Fail(itemAt, "not a dotted IPv4 address (a.b.c.d, each 0 to 255, no leading zeros)");
      }
      addresses.push_back(*address);
    }
    out.addresses = std::move(addresses);
  }
  return true;
}

bool ReadAdapters(Reader& r, const Json& v, SnapshotAdapters& out) {
  const std::string path = "adapters";
  if (!r.Object(path, v)) return false;
  if (const Json* m = Find(v, "result")) {
    std::uint32_t result = 0;
    if (!r.U32(MemberPath(path, "result"), *m, result)) return false;
    out.result = result;
  }
  if (const Json* m = Find(v, "list")) {
    const std::string at = MemberPath(path, "list");
    if (!r.Array(at, *m)) return false;
    for (std::size_t i = 0; i < m->size(); ++i) {
      const std::string itemAt = IndexPath(at, i);
      const Json& item = (*m)[i];
      if (!r.Object(itemAt, item)) return false;
      SnapshotAdapter adapter;
      const Json* type = nullptr;
      const Json* address = nullptr;
      Bytes bytes;
      if (!r.Required(itemAt, item, "type", type) || !r.U32(MemberPath(itemAt, "type"), *type, adapter.type) ||
          !r.Required(itemAt, item, "address", address) || !r.Hex(MemberPath(itemAt, "address"), *address, bytes) ||
          !r.AtMost(MemberPath(itemAt, "address"), bytes.size(), kMaxAdapterAddressSize)) {
        return false;
      }
      std::copy(bytes.begin(), bytes.end(), adapter.address.begin());
      if (const Json* d = Find(item, "description")) {
        if (!r.String(MemberPath(itemAt, "description"), *d)) return false;
        adapter.description = d->get<std::string>();
      }
      out.list.push_back(std::move(adapter));
    }
  }
  return true;
}

bool ReadDisplay(Reader& r, const Json& v, std::optional<SnapshotDisplay>& out) {
  const std::string path = "display";
  if (v.is_null()) {
    out.reset();
    return true;
  }
  if (!v.is_object()) return r.WrongType(path, "an object or null", v);
  SnapshotDisplay display;
  if (const Json* m = Find(v, "deviceId")) {
    const std::string at = MemberPath(path, "deviceId");
    if (!r.ByteText(at, *m, display.deviceId) || !r.AtMost(at, display.deviceId.size(), kMaxDisplayDeviceIdSize)) {
      return false;
    }
  }
  if (const Json* m = Find(v, "deviceString"); m && !r.ByteText(MemberPath(path, "deviceString"), *m, display.deviceString)) {
    return false;
  }
  if (const Json* m = Find(v, "stateFlags"); m && !r.U32(MemberPath(path, "stateFlags"), *m, display.stateFlags)) {
    return false;
  }
  out = std::move(display);
  return true;
}

bool ReadCpuid(Reader& r, const Json& v, std::map<std::uint32_t, CpuidRegisters>& out) {
  const std::string path = "cpuid";
  if (!r.Object(path, v)) return false;
  for (const auto& [leafText, registers] : v.items()) {
    const std::string at = MemberPath(path, leafText);
    const auto leaf = DecodeRegister(leafText);
    if (!leaf) return r.Fail(at, "leaf must be exactly 8 hex digits");
    // "8000000a" and "8000000A" are different members but the same leaf.
    if (out.count(*leaf) != 0) return r.Fail(at, "leaf " + EncodeRegister(*leaf) + " is listed twice");
    if (!r.Array(at, registers)) return false;
    if (registers.size() != 4) {
      return r.Fail(at, "expected 4 registers [eax, ebx, ecx, edx], found " + std::to_string(registers.size()));
    }
    CpuidRegisters regs;
    if (!r.Register(IndexPath(at, 0), registers[0], regs.eax) || !r.Register(IndexPath(at, 1), registers[1], regs.ebx) ||
        !r.Register(IndexPath(at, 2), registers[2], regs.ecx) || !r.Register(IndexPath(at, 3), registers[3], regs.edx)) {
      return false;
    }
    out.emplace(*leaf, regs);
  }
  return true;
}

// A wide text written as {"utf16": "<4 hex digits per code unit>"}, the form for texts that hold
// a lone surrogate. Other members of the object are ignored, as anywhere else.
bool ReadUtf16Form(Reader& r, const std::string& at, const Json& v, std::u16string& out) {
  const Json* units = nullptr;
  if (!r.Required(at, v, "utf16", units)) return false;
  const std::string unitsAt = MemberPath(at, "utf16");
  if (!r.String(unitsAt, *units)) return false;
  HexFault fault = HexFault::None;
  std::size_t index = 0;
  auto text = DecodeUtf16Hex(units->get_ref<const std::string&>(), fault, index);
  if (!text) {
    return r.Fail(unitsAt, fault == HexFault::OddLength ? std::string("not 4 hex digits per UTF-16 code unit")
                                                        : "not a hex digit at index " + std::to_string(index));
  }
  out = std::move(*text);
  return true;
}

bool ReadWmiObject(Reader& r, const std::string& at, const Json& v, SnapshotWmiObject& out) {
  if (!r.Object(at, v)) return false;
  for (const auto& [name, value] : v.items()) {
    SnapshotWmiProperty property{name, SnapshotWmiValueKind::Null, {}};
    if (value.is_string()) {
      auto text = Utf8ToUtf16(value.get_ref<const std::string&>());
      if (!text) return r.Fail(MemberPath(at, name), "not valid UTF-8");  // nlohmann checked it already
      property.kind = SnapshotWmiValueKind::Text;
      property.text = std::move(*text);
    } else if (value.is_object()) {
      if (!ReadUtf16Form(r, MemberPath(at, name), value, property.text)) return false;
      property.kind = SnapshotWmiValueKind::Text;
    } else if (value.is_number() || value.is_boolean()) {
      property.kind = SnapshotWmiValueKind::Other;
    } else if (!value.is_null()) {
      return r.WrongType(MemberPath(at, name), "a string, an object {\"utf16\": ...}, null, a number or a boolean",
                         value);
    }
    out.properties.push_back(std::move(property));
  }
  return true;
}

bool ReadWmiClass(Reader& r, const std::string& at, const Json& v, SnapshotWmiClass& out) {
  if (!r.Object(at, v)) return false;
  if (const Json* m = Find(v, "queryFails"); m && !r.Bool(MemberPath(at, "queryFails"), *m, out.queryFails)) return false;
  if (const Json* m = Find(v, "nextFailsAfter")) {
    std::uint32_t count = 0;
    if (!r.U32(MemberPath(at, "nextFailsAfter"), *m, count)) return false;
    out.nextFailsAfter = count;
  }
  if (const Json* m = Find(v, "objects")) {
    const std::string objectsAt = MemberPath(at, "objects");
    if (!r.Array(objectsAt, *m)) return false;
    for (std::size_t i = 0; i < m->size(); ++i) {
      SnapshotWmiObject object;
      if (!ReadWmiObject(r, IndexPath(objectsAt, i), (*m)[i], object)) return false;
      out.objects.push_back(std::move(object));
    }
  }
  return true;
}

bool ReadWmi(Reader& r, const Json& v, SnapshotWmi& out) {
  const std::string path = "wmi";
  if (!r.Object(path, v)) return false;
  if (const Json* m = Find(v, "com"); m && !r.Bool(MemberPath(path, "com"), *m, out.com)) return false;
  if (const Json* m = Find(v, "connect"); m && !r.Bool(MemberPath(path, "connect"), *m, out.connect)) return false;
  if (const Json* m = Find(v, "blanket"); m && !r.Bool(MemberPath(path, "blanket"), *m, out.blanket)) return false;
  if (const Json* m = Find(v, "classes")) {
    const std::string at = MemberPath(path, "classes");
    if (!r.Object(at, *m)) return false;
    for (const auto& [name, cls] : m->items()) {
      SnapshotWmiClass wmiClass;
      wmiClass.name = name;
      if (!ReadWmiClass(r, MemberPath(at, name), cls, wmiClass)) return false;
      out.classes.push_back(std::move(wmiClass));
    }
  }
  return true;
}

bool ReadPhysicalDrive(Reader& r, const std::string& at, const Json& v, SnapshotPhysicalDrive& out) {
  if (!r.Object(at, v)) return false;
  const Json* number = nullptr;
  if (!r.Required(at, v, "number", number) || !r.U32(MemberPath(at, "number"), *number, out.number, kMaxDriveNumber)) {
    return false;
  }
  if (const Json* m = Find(v, "access")) {
    const std::string accessAt = MemberPath(at, "access");
    if (!r.String(accessAt, *m)) return false;
    const auto& access = m->get_ref<const std::string&>();
    if (access == "readWrite") {
      out.access = SnapshotDriveAccess::ReadWrite;
    } else if (access == "queryOnly") {
      out.access = SnapshotDriveAccess::QueryOnly;
    } else if (access == "none") {
      out.access = SnapshotDriveAccess::None;
    } else {
      return r.Fail(accessAt, "expected \"readWrite\", \"queryOnly\" or \"none\"");
    }
  }
  if (const Json* m = Find(v, "smartVersion")) {
    const std::string smartAt = MemberPath(at, "smartVersion");
    if (!m->is_null()) {
      if (!m->is_object()) return r.WrongType(smartAt, "an object or null", *m);
      const Json* map = nullptr;
      std::uint32_t ideDeviceMap = 0;
      if (!r.Required(smartAt, *m, "ideDeviceMap", map) ||
          !r.U32(MemberPath(smartAt, "ideDeviceMap"), *map, ideDeviceMap, 255)) {
        return false;
      }
      out.smartIdeDeviceMap = static_cast<std::uint8_t>(ideDeviceMap);
    }
  }
  if (const Json* m = Find(v, "identify")) {
    const std::string identifyAt = MemberPath(at, "identify");
    if (!r.Object(identifyAt, *m)) return false;
    // Other commands are members this format does not know, and ignored like any other.
    for (const auto& [command, slot] : {std::pair{"EC", &out.identifyDevice}, std::pair{"A1", &out.identifyPacketDevice}}) {
      if (const Json* data = Find(*m, command)) {
        const std::string dataAt = MemberPath(identifyAt, command);
        Bytes bytes;
        if (!r.Hex(dataAt, *data, bytes) || !r.IdentifyData(dataAt, bytes)) return false;
        *slot = std::move(bytes);
      }
    }
  }
  out.fallbackIdentify = out.identifyDevice;
  if (const Json* m = Find(v, "fallbackIdentify")) {
    const std::string fallbackAt = MemberPath(at, "fallbackIdentify");
    if (!r.HexOrNull(fallbackAt, *m, out.fallbackIdentify) || !r.IdentifyData(fallbackAt, out.fallbackIdentify)) {
      return false;
    }
  }
  if (const Json* m = Find(v, "storageDescriptor")) {
    const std::string descriptorAt = MemberPath(at, "storageDescriptor");
    if (!r.HexOrNull(descriptorAt, *m, out.storageDescriptor) ||
        (out.storageDescriptor &&
         !r.AtMost(descriptorAt, out.storageDescriptor->size(), kMaxStorageDescriptorSize))) {
      return false;
    }
  }
  return true;
}

bool ReadScsiPort(Reader& r, const std::string& at, const Json& v, SnapshotScsiPort& out) {
  if (!r.Object(at, v)) return false;
  const Json* port = nullptr;
  if (!r.Required(at, v, "port", port) || !r.U32(MemberPath(at, "port"), *port, out.port, kMaxScsiPort)) return false;
  if (const Json* m = Find(v, "targets")) {
    const std::string targetsAt = MemberPath(at, "targets");
    if (!r.Object(targetsAt, *m)) return false;
    for (std::size_t target = 0; target < out.targets.size(); ++target) {
      const std::string name = std::to_string(target);
      if (const Json* data = Find(*m, name.c_str())) {
        const std::string dataAt = MemberPath(targetsAt, name);
        if (!r.HexOrNull(dataAt, *data, out.targets[target]) || !r.IdentifyData(dataAt, out.targets[target])) {
          return false;
        }
      }
    }
  }
  return true;
}

// A device listed twice would leave open which entry answers, so that is refused.
bool ReadDrives(Reader& r, const Json& v, SnapshotDrives& out) {
  const std::string path = "drives";
  if (!r.Object(path, v)) return false;
  if (const Json* m = Find(v, "physical")) {
    const std::string at = MemberPath(path, "physical");
    if (!r.Array(at, *m)) return false;
    std::map<std::uint32_t, std::size_t> seen;
    for (std::size_t i = 0; i < m->size(); ++i) {
      const std::string itemAt = IndexPath(at, i);
      SnapshotPhysicalDrive drive;
      if (!ReadPhysicalDrive(r, itemAt, (*m)[i], drive)) return false;
      if (const auto [it, fresh] = seen.emplace(drive.number, i); !fresh) {
        return r.Fail(MemberPath(itemAt, "number"),
                      "drive " + std::to_string(drive.number) + " is already listed at " + IndexPath(at, it->second));
      }
      out.physical.push_back(std::move(drive));
    }
  }
  if (const Json* m = Find(v, "scsi")) {
    const std::string at = MemberPath(path, "scsi");
    if (!r.Array(at, *m)) return false;
    std::map<std::uint32_t, std::size_t> seen;
    for (std::size_t i = 0; i < m->size(); ++i) {
      const std::string itemAt = IndexPath(at, i);
      SnapshotScsiPort port;
      if (!ReadScsiPort(r, itemAt, (*m)[i], port)) return false;
      if (const auto [it, fresh] = seen.emplace(port.port, i); !fresh) {
        return r.Fail(MemberPath(itemAt, "port"),
                      "port " + std::to_string(port.port) + " is already listed at " + IndexPath(at, it->second));
      }
      out.scsi.push_back(std::move(port));
    }
  }
  return true;
}

// The sections a recording names. An unknown name is refused rather than skipped: skipping it
// would report that section's exports as not recorded with no hint why.
bool ReadRecorded(Reader& r, const Json& v, std::optional<SnapshotSections>& out) {
  const std::string path = "recorded";
  if (!r.Array(path, v)) return false;
  SnapshotSections sections;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::string at = IndexPath(path, i);
    if (!r.String(at, v[i])) return false;
    const auto& name = v[i].get_ref<const std::string&>();
    const auto known = std::find(kSnapshotSectionNames.begin(), kSnapshotSectionNames.end(), name);
    if (known == kSnapshotSectionNames.end()) return r.Fail(at, "unknown section \"" + name + "\"");
    const auto section = static_cast<SnapshotSection>(known - kSnapshotSectionNames.begin());
    if (sections.Has(section)) return r.Fail(at, "section \"" + name + "\" is listed twice");
    sections.Add(section);
  }
  out = sections;
  return true;
}

// A recording leaves out what it did not read; a member of a section it does not name would be
// a fact that no recording gathered.
bool OnlyRecordedSections(Reader& r, const Json& doc, const Snapshot& s) {
  for (std::size_t i = 0; i < kSnapshotSectionCount; ++i) {
    const auto section = static_cast<SnapshotSection>(i);
    const std::string name(SnapshotSectionName(section));
    if (!s.IsRecorded(section) && Find(doc, name.c_str()) != nullptr) {
      return r.Fail(name, "present, but \"recorded\" does not name this section");
    }
  }
  return true;
}

bool ReadSnapshot(Reader& r, const Json& doc, Snapshot& s) {
  if (!doc.is_object()) return r.WrongType(std::string(kDocumentPath), "an object", doc);
  // The version first: a later version's members need not follow this version's rules.
  const Json* version = nullptr;
  std::uint32_t versionNumber = 0;
  if (!r.Required("", doc, "snapshot", version) || !r.U32("snapshot", *version, versionNumber)) return false;
  if (versionNumber != kSnapshotFormatVersion) {
    return r.Fail("snapshot", "unsupported format version " + std::to_string(versionNumber) + " (supported: 1)");
  }
  if (const Json* m = Find(doc, "comment")) {
    if (!r.String("comment", *m)) return false;
    s.comment = m->get<std::string>();
  }
  if (const Json* m = Find(doc, "recorded"); m && !ReadRecorded(r, *m, s.recorded)) return false;
  if (const Json* m = Find(doc, "ansiCodePage")) {
    if (!r.U32("ansiCodePage", *m, s.ansiCodePage)) return false;
    if (std::find(kSnapshotCodePages.begin(), kSnapshotCodePages.end(), s.ansiCodePage) == kSnapshotCodePages.end()) {
      std::string supported;
      for (const std::uint32_t cp : kSnapshotCodePages) supported += (supported.empty() ? "" : ", ") + std::to_string(cp);
      return r.Fail("ansiCodePage",
                    "unsupported code page " + std::to_string(s.ansiCodePage) + " (supported: " + supported + ")");
    }
  }
  if (const Json* m = Find(doc, "os"); m && !ReadOs(r, *m, s.os)) return false;
  if (const Json* m = Find(doc, "userName"); m && !r.ByteTextOrNull("userName", *m, s.userName)) return false;
  if (const Json* m = Find(doc, "computerName"); m && !r.ByteTextOrNull("computerName", *m, s.computerName)) {
    return false;
  }
  if (const Json* m = Find(doc, "registry"); m && !ReadRegistry(r, *m, s.registry)) return false;
  if (const Json* m = Find(doc, "sockets"); m && !ReadSockets(r, *m, s.sockets)) return false;
  if (const Json* m = Find(doc, "adapters"); m && !ReadAdapters(r, *m, s.adapters)) return false;
  if (const Json* m = Find(doc, "display"); m && !ReadDisplay(r, *m, s.display)) return false;
  if (const Json* m = Find(doc, "cpuid"); m && !ReadCpuid(r, *m, s.cpuid)) return false;
  if (const Json* m = Find(doc, "wmi"); m && !ReadWmi(r, *m, s.wmi)) return false;
  if (const Json* m = Find(doc, "drives"); m && !ReadDrives(r, *m, s.drives)) return false;
  return OnlyRecordedSections(r, doc, s);
}

SnapshotLoadResult Failure(std::string message) {
  SnapshotLoadResult result;
  result.error = std::move(message);
  return result;
}

}  // namespace

SnapshotLoadResult ParseSnapshot(std::string_view json) {
  try {
    JsonParseResult parsed = ParseJsonDocument(json);
    if (!parsed.ok) return Failure(std::move(parsed.error));
    Reader reader;
    Snapshot snapshot;
    if (!ReadSnapshot(reader, parsed.document.get(), snapshot)) return Failure(reader.error());
    SnapshotLoadResult result;
    result.snapshot = std::move(snapshot);
    return result;
  } catch (const std::bad_alloc&) {
    return Failure(std::string(kDocumentPath) + ": out of memory");
  } catch (const std::exception& e) {
    // Not expected: every type is checked before a value is read.
    return Failure(std::string(kDocumentPath) + ": " + e.what());
  }
}

namespace {

// A file's bytes as ParseSnapshot reads them; the caller puts the file's path before any error.
SnapshotLoadResult ReadSnapshotFile(const std::string& path) {
  try {
    const BoundedFileRead file = ReadBoundedFile(path, kMaxSnapshotFileSize);
    switch (file.fault) {
      case FileReadFault::None:
        return ParseSnapshot(file.bytes);
      case FileReadFault::NotUtf8Path:
        return Failure("the path is not UTF-8");
      case FileReadFault::CannotOpen:
        return Failure("cannot open the file");
      case FileReadFault::TooLarge:
        return Failure("larger than 4 MiB, not a snapshot");
      case FileReadFault::CannotRead:
        break;
    }
    return Failure("cannot read the file");
  } catch (const std::bad_alloc&) {
    return Failure("out of memory");
  } catch (const std::exception& e) {
    return Failure(std::string("cannot read the file (") + e.what() + ")");
  }
}

}  // namespace

SnapshotLoadResult LoadSnapshotFile(const std::string& path) {
  SnapshotLoadResult result = ReadSnapshotFile(path);
  if (!result.snapshot) result.error = ShownPath(path) + ": " + result.error;
  return result;
}

}  // namespace orv
