#pragma once

#include "platform/emulated/snapshot.h"
#include "platform/platform.h"

namespace orv::probe {

// A snapshot of what `platform` answers for every source that is built, taken through the same
// interfaces the sources use, so that replaying it gives exactly the results taken live.
[[nodiscard]] Snapshot RecordSnapshot(const Platform& platform);

}  // namespace orv::probe
