#pragma once

#include <cstddef>
#include <string>

#include "platform/emulated/snapshot.h"
#include "platform/platform.h"

namespace orv::probe {

// A snapshot of what `platform` answers for every source that is built, taken through the same
// interfaces the sources use, so that replaying it gives exactly the results taken live.
[[nodiscard]] Snapshot RecordSnapshot(const Platform& platform);

// What --record says on standard error once the file is written, so that a recording that
// succeeded is not met with silence: the file, its size and the sections it holds.
[[nodiscard]] std::string RecordConfirmation(const std::string& path, std::size_t byteCount, const Snapshot& snapshot);

}  // namespace orv::probe
