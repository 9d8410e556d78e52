#include "replay.h"

#include <algorithm>

#include "platform/emulated/emulated_platform.h"

namespace orv::probe {

std::vector<ExportResult> ReplaySnapshot(const Snapshot& snapshot) {
  const EmulatedPlatform emulated(snapshot);
  const Platform platform = emulated.view();
  const auto calls = ExportCalls();
  ExportInvoker invoke;
  invoke.callWithBuffer = [&](std::string_view name, std::uint8_t* buffer) {
    const auto call = std::find_if(calls.begin(), calls.end(), [&](const ExportCall& c) { return c.name == name; });
    call->withBuffer(platform, buffer);
  };
  invoke.callFlag = [&] { return CallIsVirtualMachine(platform); };
  return CollectExportResults(invoke);
}

}  // namespace orv::probe
