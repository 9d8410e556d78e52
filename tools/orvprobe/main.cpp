// orvprobe: prints what OrvNativeSupportX64.dll answers on this machine, or what it would answer
// on the machine a snapshot was recorded on.

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "diff/snapshot_diff.h"
#include "explain/explain.h"
#include "match_output.h"
#include "probe_options.h"
#include "replay.h"
#include "snapshot_file.h"
#include "snapshot_json.h"
#include "snapshot_text.h"
#include "stored/stored_text.h"
#include "stored_file.h"
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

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

// A failed write is said on standard error like every other failure: a status 1 with nothing
// said would leave a caller (a test's "the probe rejected the snapshot: ") nothing to go on.
int PrintText(const std::string& text) {
  const bool whole = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fflush(stdout) != 0 || !whole) return Fail("cannot write to standard output");
  return kExitOk;
}

int Print(const std::vector<ExportResult>& results, bool json) {
  return PrintText(json ? FormatResultsJson(results) : FormatResultsTable(results));
}

int PrintExplanations(const std::vector<ExportExplanation>& explanations, bool json) {
  return PrintText(json ? FormatExplanationJson(explanations) : FormatExplanationText(explanations));
}

// The stored text is bytes that must stay as they are: the C runtime on Windows would write each
// LF of standard output as CR LF, which no reader of the text accepts.
int PrintStoredText(const std::string& text) {
#if defined(_WIN32)
  if (_setmode(_fileno(stdout), _O_BINARY) == -1) return Fail("cannot switch standard output to binary");
#endif
  return PrintText(text);
}

// --store and --match over results from the DLL or a snapshot; `source` names the snapshot in a
// message about sections it did not record.
int PrintBindingValues(const std::vector<ExportResult>& results, const ProbeOptions& options,
                       const std::optional<orv::stored::BindingValues>& stored, const std::string& source) {
  const CurrentValues current = BindingValuesOf(results);
  if (!current.values) return Fail(source.empty() ? current.error : source + ": " + current.error);
  if (options.store) return PrintStoredText(orv::stored::FormatStoredText(*current.values));
  const orv::stored::ComponentStates states = orv::stored::CompareBindingValues(*stored, *current.values);
  const int printed = PrintText(options.json ? FormatMatchJson(states) : FormatMatchText(states));
  if (printed != kExitOk) return printed;
  return orv::stored::NoComponentMoved(states) ? kExitOk : kExitValuesDiffer;
}

bool PrintsBindingValues(const ProbeOptions& options) { return options.store || options.matchFile.has_value(); }

// The stored text of --match, read before anything runs so that a bad file costs nothing.
struct StoredInput {
  std::optional<orv::stored::BindingValues> values;
  std::string error;
};

StoredInput ReadStoredInput(const ProbeOptions& options) {
  if (!options.matchFile) return {};
  orv::stored::StoredTextParse parsed = ReadStoredFile(*options.matchFile);
  return {parsed.values, parsed.values ? std::string() : parsed.error};
}

// The snapshot of --replay with its events applied; a result that the loader would not take
// back is a fault of the event, reported rather than written.
orv::SnapshotLoadResult LoadReplayedMachine(const ProbeOptions& options) {
  orv::SnapshotLoadResult loaded = orv::LoadSnapshotFile(options.file);
  if (!loaded.snapshot || options.events.empty()) return loaded;
  EventsApplied applied = ApplyMachineEvents(*loaded.snapshot, options.events);
  if (!applied.snapshot) return {std::nullopt, options.file + ": " + applied.error};
  const orv::SnapshotLoadResult reread = orv::ParseSnapshot(orv::SerializeSnapshot(*applied.snapshot));
  if (!reread.snapshot) return {std::nullopt, "the events gave a snapshot the loader rejects: " + reread.error};
  return reread;
}

int WriteChangedSnapshot(const ProbeOptions& options, const orv::Snapshot& snapshot) {
  const SnapshotWritten written = WriteSnapshotFile(options.eventsRecordFile, snapshot);
  if (!written.error.empty()) return Fail(written.error);
  std::fprintf(stderr, "orvprobe: %s\n", written.confirmation.c_str());
  return kExitOk;
}

int Replay(const ProbeOptions& options) {
  const StoredInput stored = ReadStoredInput(options);
  if (!stored.error.empty()) return Fail(stored.error);
  const orv::SnapshotLoadResult loaded = LoadReplayedMachine(options);
  if (!loaded.snapshot) return Fail(loaded.error);  // it names the file already
  if (!options.eventsRecordFile.empty()) return WriteChangedSnapshot(options, *loaded.snapshot);
  if (options.explain) return PrintExplanations(ExplainSnapshot(*loaded.snapshot), options.json);
  if (PrintsBindingValues(options)) return PrintBindingValues(ReplaySnapshot(*loaded.snapshot), options, stored.values, options.file);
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
  const StoredInput stored = ReadStoredInput(options);
  if (!stored.error.empty()) return Fail(stored.error);
  const LiveOutcome outcome = ProbeLive(options.dllPath);
  if (!outcome.error.empty()) return Fail(outcome.error);
  if (PrintsBindingValues(options)) return PrintBindingValues(outcome.results, options, stored.values, {});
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
  const RecordOutcome outcome = RecordLive(options.file);
  if (!outcome.error.empty()) return Fail(outcome.error);
  std::fprintf(stderr, "orvprobe: %s\n", outcome.confirmation.c_str());
  return kExitOk;
#else
  static_cast<void>(options);
  std::fprintf(stderr, "orvprobe: recording needs Windows (or Wine)\n");
  return kExitUsage;
#endif
}

// --list-events: one name a line, for a script's loop.
std::string EventNames() {
  std::string names;
  for (const MachineEvent& event : MachineEvents()) names.append(event.name).append("\n");
  return names;
}

int Run(const ProbeOptions& options) {
  switch (options.mode) {
    case ProbeMode::Help:
      std::fputs(ProbeUsage().c_str(), stdout);
      return kExitOk;
    case ProbeMode::Version:
      std::fputs(ProbeVersionLine(), stdout);
      return kExitOk;
    case ProbeMode::ListEvents:
      return PrintText(EventNames());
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

int RunCommandLine(const std::vector<std::string>& args) {
  const ParsedOptions parsed = ParseProbeOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "orvprobe: %s\n\n%s", parsed.error.c_str(), ProbeUsage().c_str());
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

}  // namespace

// The arguments reach the options as text (file_path.h). On Windows that is the wide command
// line: a narrow main gets it through the ANSI code page, where a path's characters outside it
// become '?' and the file is not found.
#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::wstring_view arg(argv[i]);
    args.push_back(orv::Utf16ToGeneralizedUtf8(std::u16string(arg.begin(), arg.end())));
  }
  return RunCommandLine(args);
}
#else
int main(int argc, char** argv) { return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
