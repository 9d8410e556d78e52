#pragma once
// Events that WMI answers: a firmware update, a new mainboard, a host thread without COM and a
// broken WMI service.

#include <optional>
#include <string>

#include "events/machine_events.h"

namespace orv::probe {

EventOutcome UpdateFirmware(Snapshot& snapshot, const std::optional<std::string>& version);
EventOutcome ReplaceMainboard(Snapshot& snapshot, const std::optional<std::string>& serial);
EventOutcome LeaveThreadWithoutCom(Snapshot& snapshot, const std::optional<std::string>& value);
EventOutcome FailWmi(Snapshot& snapshot, const std::optional<std::string>& value);

}  // namespace orv::probe
