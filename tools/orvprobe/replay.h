#pragma once

#include <vector>

#include "export_results.h"
#include "platform/emulated/snapshot.h"

namespace orv::probe {

// The twelve results a machine with this snapshot gives: the same export calls and delivery
// rules as the DLL, over the emulated platform.
[[nodiscard]] std::vector<ExportResult> ReplaySnapshot(const Snapshot& snapshot);

// The sections the named export reads that the snapshot's recording left out; empty when it can
// be replayed.
[[nodiscard]] std::vector<std::string_view> SectionsNotRecorded(const Snapshot& snapshot, std::string_view exportName);

}  // namespace orv::probe
