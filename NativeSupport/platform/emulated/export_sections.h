#pragma once
// Which snapshot sections each export's facts come from. An export whose sections a recording
// left out cannot be answered from it: replay reports it as not recorded, and the replay library
// refuses to answer it.

#include <string_view>
#include <vector>

#include "platform/emulated/snapshot.h"

namespace orv {

// The sections the named export reads; none for a name that is not an export.
[[nodiscard]] SnapshotSections ExportSections(std::string_view exportName);

// The sections the named export reads that the snapshot's recording left out, by name in
// section order; empty when it can be replayed.
[[nodiscard]] std::vector<std::string_view> SectionsNotRecorded(const Snapshot& snapshot, std::string_view exportName);

}  // namespace orv
