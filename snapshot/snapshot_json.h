#pragma once
// The JSON form of a machine snapshot (docs/snapshot-format.md): reading it into the in-memory
// model that the emulated platform replays, and writing the model back out.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/emulated/snapshot.h"

namespace orv {

struct SnapshotLoadResult {
  std::optional<Snapshot> snapshot;  // set when the document is valid
  std::string error;                 // otherwise one message, "<member path>: <what is wrong>"
};

// Reads a whole document. A document with any error is rejected whole; nothing throws out of it.
[[nodiscard]] SnapshotLoadResult ParseSnapshot(std::string_view json);

// As ParseSnapshot, over a file's bytes. Every error starts with the file's path: "<file path>:
// cannot open the file", or "<file path>: <member path>: <what is wrong>" for the content.
[[nodiscard]] SnapshotLoadResult LoadSnapshotFile(const std::string& path);

// As above for a path in the system's own form (on Windows a UTF-16 path, which reaches every
// file, where a narrow one goes through the ANSI code page); errors start with `shownPath`.
[[nodiscard]] SnapshotLoadResult LoadSnapshotFile(const std::filesystem::path& file, const std::string& shownPath);

// Pretty JSON (UTF-8, two-space indent) with every member of every recorded section written out
// (all of them when `recorded` is unset), so that ParseSnapshot(SerializeSnapshot(s)) == s for
// every snapshot the loader can produce.
// Where the model holds something the format cannot say, the nearest form is written: a string
// registry value without its terminating zero becomes {"hex": ...}, a WMI value of kind Other
// becomes 0. A WMI text holding a lone UTF-16 surrogate is written as {"utf16": ...}.
[[nodiscard]] std::string SerializeSnapshot(const Snapshot& snapshot);

}  // namespace orv
