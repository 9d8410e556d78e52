#pragma once
// The twelve results of one probe run, found the way a careful host would: each buffer export is
// called on two buffers prefilled with different patterns, and a byte that keeps its prefill in
// both calls was not written.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.h"
#include "export_calls.h"

namespace orv::probe {

struct ExportResult {
  std::string_view name;
  DeliveryRule rule = DeliveryRule::Binding;
  std::optional<Bytes> written;  // buffer exports: the bytes written, nullopt when none were
  std::uint32_t flag = 0;        // IsVirtualMachine
  // Replay only: the snapshot sections this export reads that the recording left out. When any
  // is, the export was not run and its result is unknown, not empty.
  std::vector<std::string_view> notRecorded;
};

// How one export is reached: through the DLL's function pointers live, or the portable calls
// over an emulated platform in replay.
struct ExportInvoker {
  std::function<void(std::string_view name, std::uint8_t* buffer)> callWithBuffer;
  std::function<std::uint32_t()> callFlag;
};

// Thrown when an export wrote past byte 31 of its buffer, or gave different bytes to the two
// calls: the probe reports it rather than print a value that means nothing.
struct ExportMisbehaved {
  std::string message;
};

[[nodiscard]] std::vector<ExportResult> CollectExportResults(const ExportInvoker& invoke);

// The "replay results" object: export names in ordinal order; binding values as 64 lowercase hex
// digits, display texts as the lowercase hex of the bytes written, null when nothing was written;
// IsVirtualMachine as a number; an export whose facts were not recorded as
// {"notRecorded": [<section names>]}.
[[nodiscard]] std::string FormatResultsJson(const std::vector<ExportResult>& results);

// One result's value as the JSON object above has it, and as the table shows it.
[[nodiscard]] std::string ResultValueJson(const ExportResult& result);
[[nodiscard]] std::string ResultValueText(const ExportResult& result);

// A table for people: hex for bindings, the text in quotes for display exports (bytes outside
// printable ASCII as \xNN), "none" for an export that wrote nothing.
[[nodiscard]] std::string FormatResultsTable(const std::vector<ExportResult>& results);

}  // namespace orv::probe
