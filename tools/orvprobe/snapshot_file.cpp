#include "snapshot_file.h"

#include <fstream>

#include "record.h"
#include "snapshot_json.h"

namespace orv::probe {

SnapshotWritten WriteSnapshotFile(const std::string& path, const Snapshot& snapshot) {
  const std::string json = SerializeSnapshot(snapshot);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return {"cannot open " + path + " for writing", {}};
  out << json;
  out.close();
  if (!out) return {"cannot write " + path, {}};
  return {{}, RecordConfirmation(path, json.size(), snapshot)};
}

}  // namespace orv::probe
