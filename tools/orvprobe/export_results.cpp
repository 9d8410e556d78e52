#include "export_results.h"

#include <array>
#include <cstddef>

#include "delivery.h"
#include "printable_text.h"
#include "hex_codec.h"

namespace orv::probe {
namespace {

// Guard bytes after the caller's 32: a write there is an overrun, whatever the export is.
constexpr std::size_t kGuardSize = 32;
constexpr std::uint8_t kFirstPrefill = 0xA5;
constexpr std::uint8_t kSecondPrefill = 0x5A;

using ProbeBuffer = std::array<std::uint8_t, kCallerBufferSize + kGuardSize>;

ProbeBuffer CallPrefilled(const ExportInvoker& invoke, std::string_view name, std::uint8_t prefill) {
  ProbeBuffer buffer;
  buffer.fill(prefill);
  invoke.callWithBuffer(name, buffer.data());
  for (std::size_t i = kCallerBufferSize; i < buffer.size(); ++i) {
    if (buffer[i] != prefill) throw ExportMisbehaved{std::string(name).append(" wrote past byte 31 of its buffer")};
  }
  return buffer;
}

std::optional<Bytes> WrittenBytes(const ExportInvoker& invoke, const ExportCall& call) {
  const ProbeBuffer first = CallPrefilled(invoke, call.name, kFirstPrefill);
  const ProbeBuffer second = CallPrefilled(invoke, call.name, kSecondPrefill);
  std::optional<std::size_t> lastWritten;
  for (std::size_t i = 0; i < kCallerBufferSize; ++i) {
    const bool written = first[i] != kFirstPrefill || second[i] != kSecondPrefill;
    if (!written) continue;
    if (first[i] != second[i]) throw ExportMisbehaved{std::string(call.name).append(" gave different bytes on two calls")};
    lastWritten = i;
  }
  if (!lastWritten) return std::nullopt;
  // A display text is the run of bytes from the start to the last one written; a binding value
  // is always all 32 bytes.
  const std::size_t count = call.rule == DeliveryRule::Binding ? kCallerBufferSize : *lastWritten + 1;
  return Bytes(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(count));
}

std::string Hex(const Bytes& bytes) { return EncodeHex(bytes, HexCase::Lower); }

std::string JoinedNames(const std::vector<std::string_view>& names, std::string_view quote, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out.append(separator);
    out.append(quote).append(names[i]).append(quote);
  }
  return out;
}

}  // namespace

std::vector<ExportResult> CollectExportResults(const ExportInvoker& invoke) {
  std::vector<ExportResult> results;
  for (const ExportCall& call : ExportCalls()) {
    ExportResult result{call.name, call.rule, std::nullopt, 0, {}};
    if (call.rule == DeliveryRule::Flag) {
      result.flag = invoke.callFlag();
    } else {
      result.written = WrittenBytes(invoke, call);
    }
    results.push_back(std::move(result));
  }
  return results;
}

std::string ResultValueJson(const ExportResult& r) {
  if (!r.notRecorded.empty()) return std::string("{\"notRecorded\": [").append(JoinedNames(r.notRecorded, "\"", ", ")).append("]}");
  if (r.rule == DeliveryRule::Flag) return std::to_string(r.flag);
  if (r.written) return std::string("\"").append(Hex(*r.written)).append("\"");
  return "null";
}

std::string ResultValueText(const ExportResult& r) {
  if (!r.notRecorded.empty()) return std::string("(not recorded: ").append(JoinedNames(r.notRecorded, "", ", ")).append(")");
  if (r.rule == DeliveryRule::Flag) {
    return std::string(r.flag != 0 ? "hypervisor present (" : "no hypervisor (").append(std::to_string(r.flag)).append(")");
  }
  if (!r.written) return "none";
  if (r.rule == DeliveryRule::Display) {
    // The text as a host shows it: a C string, so its terminating zero is not part of it. The
    // exact bytes are in the JSON.
    std::span<const std::uint8_t> text(*r.written);
    if (!text.empty() && text.back() == 0) text = text.first(text.size() - 1);
    return QuotedText(text);
  }
  return Hex(*r.written);
}

// Built by appending pieces: GCC 12's -Wrestrict misfires on `"..." + std::string` at -O3.
std::string FormatResultsJson(const std::vector<ExportResult>& results) {
  std::string out = "{\n";
  for (std::size_t i = 0; i < results.size(); ++i) {
    const ExportResult& r = results[i];
    out.append("  \"").append(r.name).append("\": ").append(ResultValueJson(r));
    out.append(i + 1 < results.size() ? ",\n" : "\n");
  }
  out.append("}\n");
  return out;
}

std::string FormatResultsTable(const std::vector<ExportResult>& results) {
  std::string out;
  for (const ExportResult& r : results) {
    std::string line(r.name);
    line.resize(24, ' ');
    line.append(ResultValueText(r));
    out.append(line).append("\n");
  }
  return out;
}

}  // namespace orv::probe
