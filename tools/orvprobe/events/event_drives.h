#pragma once
// Events of the drives: the drive the hard-drive value reads replaced, a second drive added, the
// host run as a standard user, and drives that give no serial number.

#include <optional>
#include <string>

#include "events/machine_events.h"

namespace orv::probe {

EventOutcome ReplaceDrive(Snapshot& snapshot, const std::optional<std::string>& serial);
EventOutcome AddDrive(Snapshot& snapshot, const std::optional<std::string>& serial);
EventOutcome ReadDrivesAsStandardUser(Snapshot& snapshot, const std::optional<std::string>& value);
EventOutcome RemoveDriveSerials(Snapshot& snapshot, const std::optional<std::string>& value);

}  // namespace orv::probe
