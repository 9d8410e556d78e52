#pragma once
// Probing the machine itself: the DLL loaded by path and called exactly as a host calls it.

#include <string>
#include <vector>

#include "explain/explain.h"
#include "export_results.h"

namespace orv::probe {

struct LiveOutcome {
  std::vector<ExportResult> results;
  std::string error;  // set when the DLL could not be loaded or lacks an export
};

// `dllPath` empty: OrvNativeSupportX64.dll next to this executable.
[[nodiscard]] LiveOutcome ProbeLive(const std::string& dllPath);

// The explanation of every export over this machine, the probe's own copy of the library code
// run over Win32 with COM initialised on this thread, as a host would have it.
[[nodiscard]] std::vector<ExportExplanation> ExplainLive();

// "" when the DLL's results are the explained values, else a message naming the first export
// that differs.
[[nodiscard]] std::string FirstMismatch(const std::vector<ExportResult>& dll, const std::vector<ExportExplanation>& explained);

struct RecordOutcome {
  std::string error;         // set when the file could not be written
  std::string confirmation;  // what was written, when it was
};

// Writes a snapshot of this machine to `path`.
[[nodiscard]] RecordOutcome RecordLive(const std::string& path);

}  // namespace orv::probe
