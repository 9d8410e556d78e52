// orvprobe: prints what OrvNativeSupportX64.dll answers on this machine, or what it would answer
// on the machine a snapshot was recorded on.

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "diff/snapshot_diff.h"
#include "explain/explain.h"
#include "probe_options.h"
#include "replay.h"
#include "snapshot_json.h"
#if defined(_WIN32)
#include "live_win32.h"
#endif

namespace {

using namespace orv::probe;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitValuesDiffer = 3;

int Fail(const std::string& message) {
  std::fprintf(stderr, "orvprobe: %s\n", message.c_str());
  return kExitFailed;
}

int Print(const std::vector<ExportResult>& results, bool json) {
  const std::string text = json ? FormatResultsJson(results) : FormatResultsTable(results);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

int PrintText(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

int PrintExplanations(const std::vector<ExportExplanation>& explanations, bool json) {
  return PrintText(json ? FormatExplanationJson(explanations) : FormatExplanationText(explanations));
}

int Replay(const ProbeOptions& options) {
  const orv::SnapshotLoadResult loaded = orv::LoadSnapshotFile(options.file);
  if (!loaded.snapshot) return Fail(loaded.error);  // it names the file already
  if (options.explain) return PrintExplanations(ExplainSnapshot(*loaded.snapshot), options.json);
  return Print(ReplaySnapshot(*loaded.snapshot), options.json);
}

int Diff(const ProbeOptions& options) {
  std::string error;
  const std::optional<LoadedSnapshot> before = LoadSnapshotWithTree(options.file, error);
  if (!before) return Fail(error);
  const std::optional<LoadedSnapshot> after = LoadSnapshotWithTree(options.otherFile, error);
  if (!after) return Fail(error);
  const std::vector<ExportComparison> comparisons = CompareSnapshots(*before, *after);
  const int printed = PrintText(options.json ? FormatComparisonJson(comparisons) : FormatComparisonText(comparisons));
  if (printed != kExitOk) return printed;
  for (const ExportComparison& c : comparisons) {
    if (!c.equal) return kExitValuesDiffer;
  }
  return kExitOk;
}

int Live(const ProbeOptions& options) {
#if defined(_WIN32)
  const LiveOutcome outcome = ProbeLive(options.dllPath);
  if (!outcome.error.empty()) return Fail(outcome.error);
  if (!options.explain) return Print(outcome.results, options.json);
  const std::vector<ExportExplanation> explanations = ExplainLive();
  // The explanation runs the probe's own copy of the library code; a DLL that gives another
  // value is another build, and its values are not explained by these calls.
  const std::string mismatch = FirstMismatch(outcome.results, explanations);
  if (!mismatch.empty()) return Fail(mismatch);
  return PrintExplanations(explanations, options.json);
#else
  static_cast<void>(options);
  std::fprintf(stderr, "orvprobe: probing this machine needs Windows (or Wine); use --replay FILE\n");
  return kExitUsage;
#endif
}

int Record(const ProbeOptions& options) {
#if defined(_WIN32)
  const std::string error = RecordLive(options.file);
  return error.empty() ? kExitOk : Fail(error);
#else
  static_cast<void>(options);
  std::fprintf(stderr, "orvprobe: recording needs Windows (or Wine)\n");
  return kExitUsage;
#endif
}

int Run(const ProbeOptions& options) {
  switch (options.mode) {
    case ProbeMode::Help:
      std::fputs(ProbeUsage(), stdout);
      return kExitOk;
    case ProbeMode::Version:
      std::fputs(ProbeVersionLine(), stdout);
      return kExitOk;
    case ProbeMode::Replay:
      return Replay(options);
    case ProbeMode::Diff:
      return Diff(options);
    case ProbeMode::Record:
      return Record(options);
    case ProbeMode::Live:
      return Live(options);
  }
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParsedOptions parsed = ParseProbeOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "orvprobe: %s\n\n%s", parsed.error.c_str(), ProbeUsage());
    return kExitUsage;
  }
  try {
    return Run(*parsed.options);
  } catch (const ExportMisbehaved& e) {
    return Fail(e.message);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
}
