#include "events/event_wmi.h"

#include <algorithm>

#include "events/event_values.h"
#include "snapshot_text.h"

namespace orv::probe {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

// The objects of a class the query reaches; none when the class is missing or its query fails.
SnapshotWmiClass* ReachableClass(SnapshotWmi& wmi, std::string_view name) {
  const auto found = std::find_if(wmi.classes.begin(), wmi.classes.end(), [&](const SnapshotWmiClass& c) { return SameName(c.name, name); });
  if (found == wmi.classes.end() || found->queryFails || found->objects.empty()) return nullptr;
  return &*found;
}

SnapshotWmiProperty* Property(SnapshotWmiObject& object, std::string_view name) {
  const auto found = std::find_if(object.properties.begin(), object.properties.end(),
                                  [&](const SnapshotWmiProperty& p) { return SameName(p.name, name); });
  return found == object.properties.end() ? nullptr : &*found;
}

std::string PropertyText(const SnapshotWmiProperty* property) {
  return property && property->kind == SnapshotWmiValueKind::Text ? Utf16ToUtf8(property->text) : std::string();
}

void SetText(SnapshotWmiObject& object, std::string_view name, std::string_view utf8) {
  SnapshotWmiProperty* property = Property(object, name);
  if (!property) property = &object.properties.emplace_back(SnapshotWmiProperty{std::string(name), {}, {}});
  property->kind = SnapshotWmiValueKind::Text;
  property->text = Utf8ToUtf16(utf8).value_or(u"");
}

std::string Refusal(const SnapshotWmi& wmi, std::string_view className) {
  if (!wmi.com) return "the host's thread has no COM apartment, so WMI gives no " + std::string(className) + " value before or after";
  if (!wmi.connect || !wmi.blanket) return "WMI fails, so it gives no " + std::string(className) + " value before or after";
  return "the snapshot has no " + std::string(className) + " object that WMI answers";
}

bool Reachable(const SnapshotWmi& wmi) { return wmi.com && wmi.connect && wmi.blanket; }

// The texts of a firmware that carry its version: a BIOS reports the version as its caption,
// description, name and software element, and its vendor's version text as "VENDOR - DATE".
EventOutcome UpdateBiosTexts(SnapshotWmiObject& bios, const std::optional<std::string>& given) {
  const std::string oldName = PropertyText(Property(bios, "Name"));
  std::string version = given.value_or(oldName.empty() ? "2.00" : AnotherText(oldName));
  if (version == oldName) return Refused("the firmware's version is " + version + " already");
  for (std::string_view name : {"Caption", "Description", "Name", "SoftwareElementID"}) {
    const SnapshotWmiProperty* property = Property(bios, name);
    if (!property || oldName.empty() || PropertyText(property) == oldName) SetText(bios, name, version);
  }
  const std::string vendorVersion = PropertyText(Property(bios, "Version"));
  const std::size_t dash = vendorVersion.find(" - ");
  SetText(bios, "Version", (dash == std::string::npos ? std::string("ORV") : vendorVersion.substr(0, dash)) + " - " + version);
  return Applied("firmware " + (oldName.empty() ? std::string("(no name)") : oldName) + " -> " + version);
}

}  // namespace

EventOutcome UpdateFirmware(Snapshot& snapshot, const std::optional<std::string>& version) {
  if (version && !IsPlainValue(*version, 64)) return Refused("the version must be 1 to 64 printable ASCII characters without spaces");
  SnapshotWmiClass* bios = Reachable(snapshot.wmi) ? ReachableClass(snapshot.wmi, "Win32_BIOS") : nullptr;
  if (!bios) return Refused(Refusal(snapshot.wmi, "Win32_BIOS"));
  EventOutcome outcome;
  for (SnapshotWmiObject& object : bios->objects) {
    outcome = UpdateBiosTexts(object, version);
    if (!outcome.refusal.empty()) return outcome;
  }
  return outcome;
}

// A new board has its own serial number and comes with its own firmware, whose serial (the
// system's, on most machines) is another one too.
EventOutcome ReplaceMainboard(Snapshot& snapshot, const std::optional<std::string>& serial) {
  if (serial && !IsPlainValue(*serial, 64)) return Refused("the serial must be 1 to 64 printable ASCII characters without spaces");
  SnapshotWmiClass* board = Reachable(snapshot.wmi) ? ReachableClass(snapshot.wmi, "Win32_BaseBoard") : nullptr;
  if (!board) return Refused(Refusal(snapshot.wmi, "Win32_BaseBoard"));
  SnapshotWmiClass* bios = ReachableClass(snapshot.wmi, "Win32_BIOS");
  if (!bios) return Refused("the snapshot has no Win32_BIOS object, which a new mainboard's firmware would change");
  SnapshotWmiObject& first = board->objects.front();
  const std::string old = PropertyText(Property(first, "SerialNumber"));
  const std::string next = serial.value_or(old.empty() ? "BSN00000001" : AnotherText(old));
  if (next == old) return Refused("the mainboard's serial is " + next + " already");
  SetText(first, "SerialNumber", next);
  for (SnapshotWmiObject& object : bios->objects) {
    const std::string biosSerial = PropertyText(Property(object, "SerialNumber"));
    SetText(object, "SerialNumber", biosSerial.empty() ? "SYS-" + next : AnotherText(biosSerial));
  }
  return Applied("mainboard serial " + (old.empty() ? std::string("(none)") : old) + " -> " + next);
}

EventOutcome LeaveThreadWithoutCom(Snapshot& snapshot, const std::optional<std::string>&) {
  snapshot.wmi.com = false;
  return Applied("the host's thread has no COM apartment");
}

EventOutcome FailWmi(Snapshot& snapshot, const std::optional<std::string>&) {
  snapshot.wmi.connect = false;
  return Applied("WMI fails to connect");
}

}  // namespace orv::probe
