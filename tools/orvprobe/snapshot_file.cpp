#include "snapshot_file.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "file_path.h"
#include "record.h"
#include "snapshot_json.h"

namespace orv::probe {

// The file is opened by its name in the system's own form (file_path.h): on Windows its UTF-16
// name, never through the ANSI code page.
SnapshotWritten WriteSnapshotFile(const std::string& path, const Snapshot& snapshot) {
  const std::string json = SerializeSnapshot(snapshot);
  const std::string shown = ShownPath(path);
  const std::optional<std::filesystem::path> file = FileSystemPath(path);
  if (!file) return {shown + ": the path is not UTF-8", {}};
  std::ofstream out(*file, std::ios::binary | std::ios::trunc);
  if (!out) return {"cannot open " + shown + " for writing", {}};
  out << json;
  out.close();
  if (!out) return {"cannot write " + shown, {}};
  return {{}, RecordConfirmation(shown, json.size(), snapshot)};
}

}  // namespace orv::probe
