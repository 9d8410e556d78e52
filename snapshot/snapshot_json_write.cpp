// Writing a snapshot as JSON. Every member of every recorded section is written, defaults
// included, so that a recording says everything the replay will use and reads the same in any
// later version; the sections it did not record are left out.

#include <algorithm>

#include "json_document.h"
#include "snapshot_json.h"
#include "snapshot_text.h"

namespace orv {
namespace {

Json ByteTextOrNull(const std::optional<Bytes>& bytes) {
  return bytes ? Json(EncodeByteText(*bytes)) : Json(nullptr);
}

Json HexOrNull(const std::optional<Bytes>& bytes) { return bytes ? Json(EncodeHex(*bytes)) : Json(nullptr); }

// Later entries of the model whose name is already written are left out: replay finds the first
// entry of a name in any case, so they could never answer.
bool Has(const Json& object, const std::string& name) { return object.find(name) != object.end(); }

Json WriteRegistry(const std::vector<SnapshotRegistryKey>& keys) {
  Json registry = Json::object();
  for (const auto& key : keys) {
    if (Has(registry, key.path)) continue;
    Json values = Json::object();
    for (const auto& value : key.values) {
      if (Has(values, value.name)) continue;
      if (value.isString && !value.stored.empty() && value.stored.back() == 0) {
        values[value.name] = EncodeByteText(std::span(value.stored).first(value.stored.size() - 1));
      } else {
        values[value.name] = Json{{"hex", EncodeHex(value.stored)}};
      }
    }
    registry[key.path] = std::move(values);
  }
  return registry;
}

Json WriteSockets(const SnapshotSockets& sockets) {
  Json out = Json::object();
  out["startup"] = sockets.startup;
  out["hostStarted"] = sockets.hostStarted;
  out["hostName"] = ByteTextOrNull(sockets.hostName);
  if (sockets.addresses) {
    Json addresses = Json::array();
    for (const auto& address : *sockets.addresses) addresses.push_back(EncodeDottedAddress(address));
    out["addresses"] = std::move(addresses);
  } else {
    out["addresses"] = nullptr;
  }
  return out;
}

Json WriteAdapters(const SnapshotAdapters& adapters) {
  Json out = Json::object();
  if (adapters.result) out["result"] = *adapters.result;
  Json list = Json::array();
  for (const auto& adapter : adapters.list) {
    // The model keeps the padded 8 bytes; trailing zero padding past a MAC's 6 bytes is left
    // out for readers, which reads back the same.
    std::size_t length = adapter.address.size();
    while (length > 6 && adapter.address[length - 1] == 0) --length;
    Json item = Json::object();
    item["type"] = adapter.type;
    item["address"] = EncodeHex(std::span(adapter.address).first(length));
    if (!adapter.description.empty()) item["description"] = adapter.description;
    list.push_back(std::move(item));
  }
  out["list"] = std::move(list);
  return out;
}

Json WriteDisplay(const std::optional<SnapshotDisplay>& display) {
  if (!display) return nullptr;
  Json out = Json::object();
  out["deviceId"] = EncodeByteText(display->deviceId);
  out["deviceString"] = EncodeByteText(display->deviceString);
  out["stateFlags"] = display->stateFlags;
  return out;
}

Json WriteCpuid(const std::map<std::uint32_t, CpuidRegisters>& cpuid) {
  Json out = Json::object();
  for (const auto& [leaf, regs] : cpuid) {
    out[EncodeRegister(leaf)] = Json::array(
        {EncodeRegister(regs.eax), EncodeRegister(regs.ebx), EncodeRegister(regs.ecx), EncodeRegister(regs.edx)});
  }
  return out;
}

// A JSON string cannot hold a lone surrogate, so only such a text takes the hex form.
Json WideText(const std::u16string& text) {
  if (HasLoneSurrogate(text)) return Json{{"utf16", EncodeUtf16Hex(text)}};
  return Utf16ToUtf8(text);
}

Json WriteWmi(const SnapshotWmi& wmi) {
  Json out = Json::object();
  out["com"] = wmi.com;
  out["connect"] = wmi.connect;
  out["blanket"] = wmi.blanket;
  Json classes = Json::object();
  for (const auto& wmiClass : wmi.classes) {
    if (Has(classes, wmiClass.name)) continue;
    Json cls = Json::object();
    cls["queryFails"] = wmiClass.queryFails;
    if (wmiClass.nextFailsAfter) cls["nextFailsAfter"] = *wmiClass.nextFailsAfter;
    Json objects = Json::array();
    for (const auto& object : wmiClass.objects) {
      Json properties = Json::object();
      for (const auto& property : object.properties) {
        if (Has(properties, property.name)) continue;
        switch (property.kind) {
          case SnapshotWmiValueKind::Text: properties[property.name] = WideText(property.text); break;
          case SnapshotWmiValueKind::Null: properties[property.name] = nullptr; break;
          // The model keeps only that the value is not text; any number says as much.
          case SnapshotWmiValueKind::Other: properties[property.name] = 0; break;
        }
      }
      objects.push_back(std::move(properties));
    }
    cls["objects"] = std::move(objects);
    classes[wmiClass.name] = std::move(cls);
  }
  out["classes"] = std::move(classes);
  return out;
}

const char* AccessName(SnapshotDriveAccess access) {
  switch (access) {
    case SnapshotDriveAccess::QueryOnly: return "queryOnly";
    case SnapshotDriveAccess::None: return "none";
    case SnapshotDriveAccess::ReadWrite: break;
  }
  return "readWrite";
}

Json WriteDrives(const SnapshotDrives& drives) {
  Json physical = Json::array();
  for (const auto& drive : drives.physical) {
    Json item = Json::object();
    item["number"] = drive.number;
    item["access"] = AccessName(drive.access);
    item["smartVersion"] = drive.smartIdeDeviceMap ? Json{{"ideDeviceMap", *drive.smartIdeDeviceMap}} : Json(nullptr);
    Json identify = Json::object();
    if (drive.identifyDevice) identify["EC"] = EncodeHex(*drive.identifyDevice);
    if (drive.identifyPacketDevice) identify["A1"] = EncodeHex(*drive.identifyPacketDevice);
    item["identify"] = std::move(identify);
    // Absent means "the same as EC": 512 bytes need not be written twice.
    if (drive.fallbackIdentify != drive.identifyDevice) item["fallbackIdentify"] = HexOrNull(drive.fallbackIdentify);
    item["storageDescriptor"] = HexOrNull(drive.storageDescriptor);
    physical.push_back(std::move(item));
  }
  Json scsi = Json::array();
  for (const auto& port : drives.scsi) {
    Json targets = Json::object();
    for (std::size_t target = 0; target < port.targets.size(); ++target) {
      targets[std::to_string(target)] = HexOrNull(port.targets[target]);
    }
    scsi.push_back(Json{{"port", port.port}, {"targets", std::move(targets)}});
  }
  Json out = Json::object();
  out["physical"] = std::move(physical);
  out["scsi"] = std::move(scsi);
  return out;
}

Json WriteOs(const std::optional<OsVersion>& os) {
  return os ? Json{{"major", os->major}, {"minor", os->minor}, {"platformId", os->platformId}} : Json(nullptr);
}

Json WriteRecorded(const SnapshotSections& sections) {
  Json out = Json::array();
  for (std::size_t i = 0; i < kSnapshotSectionCount; ++i) {
    if (sections.Has(static_cast<SnapshotSection>(i))) out.push_back(kSnapshotSectionNames[i]);
  }
  return out;
}

// The member of one section, in the order of SnapshotSection.
Json WriteSection(const Snapshot& s, SnapshotSection section) {
  switch (section) {
    case SnapshotSection::AnsiCodePage: return s.ansiCodePage;
    case SnapshotSection::Os: return WriteOs(s.os);
    case SnapshotSection::UserName: return ByteTextOrNull(s.userName);
    case SnapshotSection::ComputerName: return ByteTextOrNull(s.computerName);
    case SnapshotSection::Registry: return WriteRegistry(s.registry);
    case SnapshotSection::Sockets: return WriteSockets(s.sockets);
    case SnapshotSection::Adapters: return WriteAdapters(s.adapters);
    case SnapshotSection::Display: return WriteDisplay(s.display);
    case SnapshotSection::Cpuid: return WriteCpuid(s.cpuid);
    case SnapshotSection::Wmi: return WriteWmi(s.wmi);
    case SnapshotSection::Drives: return WriteDrives(s.drives);
  }
  return nullptr;
}

}  // namespace

std::string SerializeSnapshot(const Snapshot& s) {
  Json doc = Json::object();
  doc["snapshot"] = kSnapshotFormatVersion;
  if (s.comment) doc["comment"] = *s.comment;
  if (s.recorded) doc["recorded"] = WriteRecorded(*s.recorded);
  // A recording says only what it read: the sections it did not record are left out.
  for (std::size_t i = 0; i < kSnapshotSectionCount; ++i) {
    const auto section = static_cast<SnapshotSection>(i);
    if (s.IsRecorded(section)) doc[std::string(kSnapshotSectionNames[i])] = WriteSection(s, section);
  }
  // Byte texts are already UTF-8 of U+0000..U+00FF, so non-ASCII stays readable (é, not \u00e9)
  // and control characters are escaped by nlohmann. Names and comments come from the caller and
  // may not be UTF-8: "replace" writes U+FFFD for such bytes instead of throwing.
  std::string text = doc.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
  text += '\n';
  return text;
}

}  // namespace orv
