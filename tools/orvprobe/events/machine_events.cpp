#include "events/machine_events.h"

#include <algorithm>
#include <array>

#include "events/event_drives.h"
#include "events/event_network.h"
#include "events/event_processor.h"
#include "events/event_system.h"
#include "events/event_wmi.h"

namespace orv::probe {
namespace {

using S = SnapshotSection;

// The one table of events. docs/what-changes-each-value.md names each of them in the rows whose
// effect it shows, and a test holds the two to the values measured on every reference machine.
constexpr std::array kEvents = {
    MachineEvent{"drive-replaced", "SERIAL", "the drive the hard-drive value reads gets another serial number", {S::Drives}, ReplaceDrive},
    MachineEvent{"drive-added", "SERIAL", "another disk, numbered after the drives there are", {S::Drives}, AddDrive},
    MachineEvent{"standard-user", "", "the drives read by a standard user: no identify data, the storage descriptor only", {S::Drives}, ReadDrivesAsStandardUser},
    MachineEvent{"no-drive-serial", "", "every drive answers with an empty serial number, as many virtual disks do", {S::Drives}, RemoveDriveSerials},
    MachineEvent{"ethernet-added", "MAC", "an Ethernet adapter (a docking station, a USB adapter) listed after the others", {S::Adapters}, AddEthernetAdapter},
    MachineEvent{"ethernet-removed", "MAC", "the last Ethernet adapter listed, or the one with MAC, removed (undocked, unplugged, disabled)", {S::Adapters}, RemoveEthernetAdapter},
    MachineEvent{"wireless-only", "", "every adapter but the wireless ones removed: a laptop away from its dock", {S::Adapters}, KeepWirelessAdaptersOnly},
    MachineEvent{"firmware-updated", "VERSION", "new BIOS version texts (name, caption, description, version)", {S::Wmi}, UpdateFirmware},
    MachineEvent{"mainboard-replaced", "SERIAL", "another board serial number, and another serial in the firmware it brings", {S::Wmi}, ReplaceMainboard},
    MachineEvent{"processor-replaced", "BRAND", "another processor model: the model number and the brand text", {S::Cpuid}, ReplaceProcessor},
    MachineEvent{"processor-stepping", "", "the same processor model in a new stepping (revision)", {S::Cpuid}, SteppingProcessor},
    MachineEvent{"display-replaced", "DEVICEID", "another graphics card: display device 0's PCI device id", {S::Display}, ReplaceDisplayAdapter},
    MachineEvent{"windows-reinstalled", "PRODUCTID", "Windows installed again: a new ProductId", {S::Registry, S::Os}, ReinstallWindows},
    MachineEvent{"account-renamed", "NAME", "the account renamed (the user name)", {S::UserName}, RenameAccount},
    MachineEvent{"computer-renamed", "NAME", "the computer renamed (its NetBIOS and host name)", {S::ComputerName}, RenameComputer},
    MachineEvent{"no-com", "", "the host's thread has no COM apartment, which the board and BIOS values need", {S::Wmi}, LeaveThreadWithoutCom},
    MachineEvent{"wmi-failing", "", "WMI cannot be reached (its service stopped or broken)", {S::Wmi}, FailWmi},
    MachineEvent{"hypervisor-present", "", "the processor's hypervisor bit set: a virtual machine, or Hyper-V turned on", {S::Cpuid}, RunUnderHypervisor},
};

const MachineEvent* FindEvent(std::string_view name) {
  const auto found = std::find_if(kEvents.begin(), kEvents.end(), [&](const MachineEvent& e) { return e.name == name; });
  return found == kEvents.end() ? nullptr : &*found;
}

std::string MissingSection(const Snapshot& snapshot, const MachineEvent& event) {
  for (std::size_t i = 0; i < kSnapshotSectionCount; ++i) {
    const auto section = static_cast<SnapshotSection>(i);
    if (event.sections.Has(section) && !snapshot.IsRecorded(section)) {
      return "the snapshot does not record " + std::string(SnapshotSectionName(section));
    }
  }
  return {};
}

}  // namespace

std::span<const MachineEvent> MachineEvents() { return kEvents; }

EventRequest SplitEventArgument(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos) return {std::string(argument), std::nullopt};
  return {std::string(argument.substr(0, equals)), std::string(argument.substr(equals + 1))};
}

std::string CheckEventRequest(const EventRequest& request) {
  const MachineEvent* event = FindEvent(request.name);
  if (!event) return "unknown event: " + request.name + " (orvprobe --help lists the events)";
  if (request.value && event->valueName.empty()) return "the event " + request.name + " takes no value";
  return {};
}

EventsApplied ApplyMachineEvents(const Snapshot& before, const std::vector<EventRequest>& events) {
  Snapshot machine = before;
  std::string notes;
  for (const EventRequest& request : events) {
    const MachineEvent* event = FindEvent(request.name);
    const std::string prefix = "--event " + request.name + ": ";
    if (!event) return {std::nullopt, prefix + "unknown event"};
    if (std::string missing = MissingSection(machine, *event); !missing.empty()) return {std::nullopt, prefix + missing};
    Snapshot after = machine;
    const EventOutcome outcome = event->apply(after, request.value);
    if (!outcome.refusal.empty()) return {std::nullopt, prefix + outcome.refusal};
    if (after == machine) return {std::nullopt, prefix + "the snapshot is so already; the event changes nothing in it"};
    machine = std::move(after);
    notes.append(notes.empty() ? "" : "; ").append(request.name).append(": ").append(outcome.note);
  }
  // The comment tells a reader of the file what was done to the recorded machine.
  if (!notes.empty()) {
    const std::string said = "orvprobe --event, " + notes;
    machine.comment = machine.comment && !machine.comment->empty() ? *machine.comment + "\n" + said : said;
  }
  return {std::move(machine), {}};
}

std::string FormatEventList() {
  constexpr std::size_t kColumn = 35;
  constexpr std::size_t kWidth = 92;
  std::string out =
      "Events (--event NAME or NAME=VALUE, repeated, applied in the order given over --replay's\n"
      "snapshot; without a VALUE an event makes a plausible one, the same on every run):\n";
  for (const MachineEvent& event : kEvents) {
    std::string line = "  " + std::string(event.name);
    if (!event.valueName.empty()) line.append("[=").append(event.valueName).append("]");
    std::string_view words = event.summary;
    while (!words.empty()) {
      line.resize(std::max(line.size() + 1, kColumn), ' ');
      std::size_t take = words.size();
      if (line.size() + take > kWidth) take = words.rfind(' ', kWidth - line.size());
      out.append(line).append(words.substr(0, take)).append("\n");
      words.remove_prefix(std::min(words.size(), take + 1));
      line.clear();
    }
  }
  return out;
}

}  // namespace orv::probe
