#pragma once
// Writing a snapshot to a file, for --record and for the changed snapshot of --event.

#include <string>

#include "platform/emulated/snapshot.h"

namespace orv::probe {

struct SnapshotWritten {
  std::string error;         // "cannot open PATH for writing", "cannot write PATH"; empty on success
  std::string confirmation;  // what the probe says on standard error once the file is written
};

[[nodiscard]] SnapshotWritten WriteSnapshotFile(const std::string& path, const Snapshot& snapshot);

}  // namespace orv::probe
