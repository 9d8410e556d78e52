#pragma once
// "Which facts made this value?": for every export, the platform calls its source made with
// their answers, the bytes the source gathered, and the value those bytes give. The gathering
// is each export's own (ExportCall::gather) run over a tracing platform, and the value is the
// export's own delivery applied to the gathered bytes, so nothing of a source is written twice.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.h"
#include "explain/call_trace.h"
#include "explain/tracing_platform.h"
#include "export_results.h"
#include "platform/emulated/snapshot.h"
#include "platform/platform.h"

namespace orv::probe {

struct ExportExplanation {
  ExportResult result;            // the value, as the probe reports it
  CallTrace calls;                // the gathering's platform calls, in order
  std::optional<Bytes> gathered;  // buffer exports: what the source handed over, nullopt for nothing
};

// The sections an export needs that are missing (replay), or none (live).
using MissingSections = std::function<std::vector<std::string_view>(std::string_view exportName)>;

// `machine` says whether the platform answers live or from a snapshot, whose trace marks the
// facts a snapshot cannot hold as not recorded.
[[nodiscard]] std::vector<ExportExplanation> ExplainExports(const Platform& platform, const MissingSections& missing,
                                                            TracedMachine machine);

// Over the emulated platform of a snapshot; an export whose facts were not recorded is not run.
[[nodiscard]] std::vector<ExportExplanation> ExplainSnapshot(const Snapshot& snapshot);

[[nodiscard]] std::string FormatExplanationText(const std::vector<ExportExplanation>& explanations);

// One object: export name -> {"value", "gathered" (hex or null), "gatheredLength", "gatheredText",
// "calls": [{"call", "answer"}]}; a flag export has no gathered members, a not-recorded export
// only {"notRecorded": [...]}.
[[nodiscard]] std::string FormatExplanationJson(const std::vector<ExportExplanation>& explanations);

}  // namespace orv::probe
