#pragma once
// Machine events: what happens to a customer's machine (a drive replaced, a dock attached, a
// reinstall), applied to a snapshot so that a host's policy can be tried on the machine after it.
// One table holds every event; --help lists it and docs/what-changes-each-value.md names its
// events in the rows whose effect each one shows.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated/snapshot.h"

namespace orv::probe {

// What an event did, or why it cannot happen to this snapshot (then the snapshot is untouched).
struct EventOutcome {
  std::string refusal;  // empty when the event was applied
  std::string note;     // what changed, for the snapshot's comment: "serial X -> Y"
};

using EventAction = EventOutcome (*)(Snapshot& snapshot, const std::optional<std::string>& value);

struct MachineEvent {
  std::string_view name;       // as given to --event
  std::string_view valueName;  // "SERIAL" for --event drive-replaced=SERIAL; empty: takes no value
  std::string_view summary;    // one line for --help: what the event does to the snapshot
  SnapshotSections sections;   // the sections it changes; a recording must hold them
  EventAction apply;
};

[[nodiscard]] std::span<const MachineEvent> MachineEvents();

// One --event argument: NAME or NAME=VALUE.
struct EventRequest {
  std::string name;
  std::optional<std::string> value;
};

// A usage error for an unknown name, or a value given to an event that takes none.
[[nodiscard]] std::string CheckEventRequest(const EventRequest& request);
[[nodiscard]] EventRequest SplitEventArgument(std::string_view argument);

struct EventsApplied {
  std::optional<Snapshot> snapshot;  // the machine after every event, in the order given
  std::string error;                 // otherwise "--event NAME: why it does not apply"
};

[[nodiscard]] EventsApplied ApplyMachineEvents(const Snapshot& before, const std::vector<EventRequest>& events);

// The events part of --help.
[[nodiscard]] std::string FormatEventList();

}  // namespace orv::probe
