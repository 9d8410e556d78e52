#include "replay.h"

#include <algorithm>

#include "export_sections.h"
#include "platform/emulated/emulated_platform.h"

namespace orv::probe {

std::vector<std::string_view> SectionsNotRecorded(const Snapshot& snapshot, std::string_view exportName) {
  const SnapshotSections needed = ExportSections(exportName);
  std::vector<std::string_view> missing;
  for (std::size_t i = 0; i < kSnapshotSectionCount; ++i) {
    const auto section = static_cast<SnapshotSection>(i);
    if (needed.Has(section) && !snapshot.IsRecorded(section)) missing.push_back(SnapshotSectionName(section));
  }
  return missing;
}

std::vector<ExportResult> ReplaySnapshot(const Snapshot& snapshot) {
  const EmulatedPlatform emulated(snapshot);
  const Platform platform = emulated.view();
  const auto calls = ExportCalls();
  // An export whose facts were not recorded is not run: over sections left at their defaults it
  // would describe a machine without the component.
  const auto recorded = [&](std::string_view name) { return SectionsNotRecorded(snapshot, name).empty(); };
  ExportInvoker invoke;
  invoke.callWithBuffer = [&](std::string_view name, std::uint8_t* buffer) {
    if (!recorded(name)) return;
    const auto call = std::find_if(calls.begin(), calls.end(), [&](const ExportCall& c) { return c.name == name; });
    call->withBuffer(platform, buffer);
  };
  const auto flagCall = std::find_if(calls.begin(), calls.end(), [](const ExportCall& c) { return c.flag != nullptr; });
  invoke.callFlag = [&] { return recorded(flagCall->name) ? flagCall->flag(platform) : 0; };
  std::vector<ExportResult> results = CollectExportResults(invoke);
  for (ExportResult& result : results) result.notRecorded = SectionsNotRecorded(snapshot, result.name);
  return results;
}

}  // namespace orv::probe
