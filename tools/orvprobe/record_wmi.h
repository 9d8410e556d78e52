#pragma once

#include "platform/wmi_query.h"
#include "platform/emulated/snapshot.h"

namespace orv::probe {

// What the board and firmware queries deliver, through the same run the sources use: every
// listed property of every object, or the step at which the run failed.
[[nodiscard]] SnapshotWmi RecordWmi(const WmiQuery& wmi);

}  // namespace orv::probe
