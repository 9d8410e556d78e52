#pragma once
// The JSON form of a machine snapshot (docs/snapshot-format.md): reading it into the in-memory
// model that the emulated platform replays, and writing the model back out.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/emulated/snapshot.h"

namespace orv {

// Ten times the largest snapshot a machine can give (sixteen drives, each with a full 10000-byte
// storage descriptor and both identify blocks, about 400 KiB; real recordings are a few KiB),
// and low enough that loading one costs at most about 110 MB, whatever its shape: the parsed
// tree takes up to 26 times the text (docs/snapshot-format.md). A wrong file named by mistake is
// refused before it is read into memory whole.
inline constexpr std::size_t kMaxSnapshotFileSize = 4u * 1024 * 1024;

struct SnapshotLoadResult {
  std::optional<Snapshot> snapshot;  // set when the document is valid
  std::string error;                 // otherwise one message, "<member path>: <what is wrong>"
};

// Reads a whole document. A document with any error is rejected whole; nothing throws out of it.
[[nodiscard]] SnapshotLoadResult ParseSnapshot(std::string_view json);

// As ParseSnapshot, over the bytes of the file at a path given as text (file_path.h: UTF-8, on
// Windows opened by its UTF-16 name). Every error starts with the path as ShownPath shows it:
// "<file path>: cannot open the file", or "<file path>: <member path>: <what is wrong>".
[[nodiscard]] SnapshotLoadResult LoadSnapshotFile(const std::string& path);

// Pretty JSON (UTF-8, two-space indent) with every member of every recorded section written out
// (all of them when `recorded` is unset), so that ParseSnapshot(SerializeSnapshot(s)) == s for
// every snapshot the loader can produce.
// Where the model holds something the format cannot say, the nearest form is written: a string
// registry value without its terminating zero becomes {"hex": ...}, a WMI value of kind Other
// becomes 0. A WMI text holding a lone UTF-16 surrogate is written as {"utf16": ...}.
[[nodiscard]] std::string SerializeSnapshot(const Snapshot& snapshot);

}  // namespace orv
