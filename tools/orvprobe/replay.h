#pragma once

#include <vector>

#include "export_results.h"
#include "platform/emulated/snapshot.h"

namespace orv::probe {

// The twelve results a machine with this snapshot gives: the same export calls and delivery
// rules as the DLL, over the emulated platform.
[[nodiscard]] std::vector<ExportResult> ReplaySnapshot(const Snapshot& snapshot);

}  // namespace orv::probe
