#include "explain/explain.h"

#include <algorithm>

#include "delivery.h"
#include "explain/call_runs.h"
#include "explain/trace_format.h"
#include "explain/tracing_platform.h"
#include "export_calls.h"
#include "hex_codec.h"
#include "json_document.h"
#include "platform/emulated/emulated_platform.h"
#include "platform/emulated/export_sections.h"
#include "printable_text.h"
#include "replay.h"

namespace orv::probe {
namespace {

class CapturingSink final : public GatheredBytesSink {
 public:
  void Take(std::span<const std::uint8_t> bytes) override { bytes_.emplace(bytes.begin(), bytes.end()); }
  [[nodiscard]] std::optional<Bytes> bytes() && { return std::move(bytes_); }

 private:
  std::optional<Bytes> bytes_;
};

ExportExplanation Gather(const ExportCall& call, const Platform& platform, TracedMachine machine) {
  ExportExplanation explanation{{call.name, call.rule, std::nullopt, 0, {}}, {}, std::nullopt};
  const TracingPlatform tracing(platform, explanation.calls, machine);
  if (call.rule == DeliveryRule::Flag) {
    explanation.result.flag = call.flag(tracing.view());
  } else {
    CapturingSink sink;
    call.gather(tracing.view(), sink);
    explanation.gathered = std::move(sink).bytes();
  }
  return explanation;
}

// The values, found as for any probe run: each export's delivery of what was gathered, called on
// two differently prefilled buffers.
void AddValues(std::vector<ExportExplanation>& explanations) {
  const auto find = [&](std::string_view name) {
    return std::find_if(explanations.begin(), explanations.end(),
                        [&](const ExportExplanation& e) { return e.result.name == name; });
  };
  ExportInvoker invoke;
  invoke.callWithBuffer = [&](std::string_view name, std::uint8_t* buffer) {
    const auto e = find(name);
    if (!e->gathered || !e->result.notRecorded.empty()) return;
    if (e->result.rule == DeliveryRule::Binding) {
      DeliverBinding(*e->gathered, buffer);
    } else {
      DeliverDisplayText(*e->gathered, buffer);
    }
  };
  invoke.callFlag = [&] { return find("IsVirtualMachine")->result.flag; };
  const std::vector<ExportResult> results = CollectExportResults(invoke);
  for (const ExportResult& r : results) {
    const auto e = find(r.name);
    if (e->result.notRecorded.empty()) e->result.written = r.written;
  }
}

}  // namespace

std::vector<ExportExplanation> ExplainExports(const Platform& platform, const MissingSections& missing,
                                              TracedMachine machine) {
  std::vector<ExportExplanation> explanations;
  for (const ExportCall& call : ExportCalls()) {
    std::vector<std::string_view> notRecorded = missing(call.name);
    if (!notRecorded.empty()) {
      explanations.push_back({{call.name, call.rule, std::nullopt, 0, std::move(notRecorded)}, {}, std::nullopt});
    } else {
      explanations.push_back(Gather(call, platform, machine));
    }
  }
  AddValues(explanations);
  return explanations;
}

std::vector<ExportExplanation> ExplainSnapshot(const Snapshot& snapshot) {
  const EmulatedPlatform emulated(snapshot);
  return ExplainExports(emulated.view(), [&](std::string_view name) { return SectionsNotRecorded(snapshot, name); },
                        TracedMachine::Snapshot);
}

std::string FormatExplanationText(const std::vector<ExportExplanation>& explanations) {
  std::string out;
  for (const ExportExplanation& e : explanations) {
    out.append(e.result.name).append(": ").append(ResultValueText(e.result)).append("\n");
    if (!e.result.notRecorded.empty()) continue;
    for (const std::string& line : CallLinesForPeople(e.calls)) out.append("  ").append(line).append("\n");
    if (e.result.rule != DeliveryRule::Flag) {
      if (e.gathered) {
        out.append("  gathered ").append(CountedText(*e.gathered)).append("\n");
        out.append("    hex ").append(EncodeHex(*e.gathered, HexCase::Lower)).append("\n");
      } else {
        out.append("  gathered nothing\n");
      }
    }
    out.append("\n");
  }
  return out;
}

std::string FormatExplanationJson(const std::vector<ExportExplanation>& explanations) {
  Json all = Json::object();
  for (const ExportExplanation& e : explanations) {
    Json entry = Json::object();
    if (!e.result.notRecorded.empty()) {
      entry["notRecorded"] = Json::array();
      for (const std::string_view section : e.result.notRecorded) entry["notRecorded"].push_back(std::string(section));
      all[std::string(e.result.name)] = std::move(entry);
      continue;
    }
    entry["value"] = Json::parse(ResultValueJson(e.result));
    if (e.result.rule != DeliveryRule::Flag) {
      entry["gathered"] = e.gathered ? Json(EncodeHex(*e.gathered, HexCase::Lower)) : Json(nullptr);
      entry["gatheredLength"] = e.gathered ? e.gathered->size() : 0;
      entry["gatheredText"] = e.gathered ? Json(PrintableText(*e.gathered)) : Json(nullptr);
    }
    entry["calls"] = Json::array();
    for (const TracedCall& c : e.calls) entry["calls"].push_back({{"call", c.call}, {"answer", c.answer}});
    all[std::string(e.result.name)] = std::move(entry);
  }
  return all.dump(2) + "\n";
}

}  // namespace orv::probe
