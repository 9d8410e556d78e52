#pragma once
// Probing the machine itself: the DLL loaded by path and called exactly as a host calls it.

#include <string>
#include <vector>

#include "export_results.h"

namespace orv::probe {

struct LiveOutcome {
  std::vector<ExportResult> results;
  std::string error;  // set when the DLL could not be loaded or lacks an export
};

// `dllPath` empty: OrvNativeSupportX64.dll next to this executable.
[[nodiscard]] LiveOutcome ProbeLive(const std::string& dllPath);

// Writes a snapshot of this machine to `path`; returns an error message or "".
[[nodiscard]] std::string RecordLive(const std::string& path);

}  // namespace orv::probe
