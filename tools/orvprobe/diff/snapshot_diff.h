#pragma once
// "Why did this customer's value change?": two snapshots of one machine replayed side by side;
// for every export whose value differs, the recorded members behind it that differ.

#include <optional>
#include <string>
#include <vector>

#include "bytes.h"
#include "diff/member_diff.h"
#include "export_results.h"
#include "json_document.h"
#include "platform/emulated/snapshot.h"

namespace orv::probe {

struct LoadedSnapshot {
  Snapshot model;  // validated, for replay
  JsonTree document;  // the tree as written, for member paths
};

// The file read and validated as --replay does, its tree kept; nullopt and `error` when rejected.
[[nodiscard]] std::optional<LoadedSnapshot> LoadSnapshotWithTree(const std::string& path, std::string& error);

struct ExportComparison {
  ExportResult before;
  ExportResult after;
  bool equal = true;
  std::vector<MemberDifference> members;  // of the sections the export reads; empty when equal
  std::optional<Bytes> gatheredBefore;    // what the source gathered from each snapshot, so that
  std::optional<Bytes> gatheredAfter;     // a changed brand or serial text reads as text
};

[[nodiscard]] std::vector<ExportComparison> CompareSnapshots(const LoadedSnapshot& before, const LoadedSnapshot& after);

// One screen: each differing export with its two values and the members behind it, then the
// exports whose values are equal.
[[nodiscard]] std::string FormatComparisonText(const std::vector<ExportComparison>& comparisons);

// {"equal": bool, "exports": {name: {"equal", "a", "b", "gatheredA", "gatheredB" (differing
// buffer exports, hex or null), "differences": [MemberDifferenceJson...]}}}
[[nodiscard]] std::string FormatComparisonJson(const std::vector<ExportComparison>& comparisons);

}  // namespace orv::probe
