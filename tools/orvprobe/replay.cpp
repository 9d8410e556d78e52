#include "replay.h"

#include <algorithm>

#include "platform/emulated/emulated_platform.h"
#include "platform/emulated/export_sections.h"

namespace orv::probe {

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
