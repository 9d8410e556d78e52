// orvprobe: prints what OrvNativeSupportX64.dll answers on this machine, or what it would answer
// on the machine a snapshot was recorded on.

#include <cstdio>
#include <new>
#include <string>
#include <vector>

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

int Fail(const std::string& message) {
  std::fprintf(stderr, "orvprobe: %s\n", message.c_str());
  return kExitFailed;
}

int Print(const std::vector<ExportResult>& results, bool json) {
  const std::string text = json ? FormatResultsJson(results) : FormatResultsTable(results);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

int Replay(const ProbeOptions& options) {
  const orv::SnapshotLoadResult loaded = orv::LoadSnapshotFile(options.file);
  if (!loaded.snapshot) return Fail(loaded.error);  // it names the file already
  return Print(ReplaySnapshot(*loaded.snapshot), options.json);
}

int Live(const ProbeOptions& options) {
#if defined(_WIN32)
  const LiveOutcome outcome = ProbeLive(options.dllPath);
  if (!outcome.error.empty()) return Fail(outcome.error);
  return Print(outcome.results, options.json);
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
