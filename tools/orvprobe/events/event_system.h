#pragma once
// Events of the installation and its names: Windows reinstalled, the account and the computer
// renamed, and another display adapter.

#include <optional>
#include <string>

#include "events/machine_events.h"

namespace orv::probe {

EventOutcome ReinstallWindows(Snapshot& snapshot, const std::optional<std::string>& productId);
EventOutcome RenameAccount(Snapshot& snapshot, const std::optional<std::string>& name);
EventOutcome RenameComputer(Snapshot& snapshot, const std::optional<std::string>& name);
EventOutcome ReplaceDisplayAdapter(Snapshot& snapshot, const std::optional<std::string>& deviceId);

}  // namespace orv::probe
