#pragma once
// Events of the network adapters: an Ethernet adapter added (a docking station, a USB adapter)
// or removed, and a machine left with its wireless adapters only.

#include <optional>
#include <string>

#include "events/machine_events.h"

namespace orv::probe {

EventOutcome AddEthernetAdapter(Snapshot& snapshot, const std::optional<std::string>& address);
EventOutcome RemoveEthernetAdapter(Snapshot& snapshot, const std::optional<std::string>& address);
EventOutcome KeepWirelessAdaptersOnly(Snapshot& snapshot, const std::optional<std::string>& value);

}  // namespace orv::probe
