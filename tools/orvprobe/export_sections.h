#pragma once
// Which snapshot sections each export's facts come from. Replay reports an export as not
// recorded when a recording left out any of them.

#include <string_view>

#include "platform/emulated/snapshot.h"

namespace orv::probe {

// The sections the named export reads; none for a name that is not an export.
[[nodiscard]] SnapshotSections ExportSections(std::string_view exportName);

}  // namespace orv::probe
