#include "probe_options.h"

#include <utility>

namespace orv::probe {

const std::string& ProbeUsage() {
  static const std::string usage = std::string("usage: orvprobe [--explain] [--json] [--dll PATH]\n"
         "       orvprobe --replay FILE [--explain] [--json]\n"
         "       orvprobe [--replay FILE] --store [--dll PATH]\n"
         "       orvprobe [--replay FILE] --match STORED [--json] [--dll PATH]\n"
         "       orvprobe --diff A.json B.json [--json]\n"
         "       orvprobe --replay FILE --event NAME[=VALUE]... [--record AFTER | output options]\n"
         "       orvprobe --record FILE\n"
         "       orvprobe --list-events | --version | --help\n"
         "\n"
         "Prints the twelve results of OrvNativeSupportX64.dll: binding values as hex, display\n"
         "texts, and the hypervisor flag.\n"
         "\n"
         "  (no mode)       probe this machine: load the DLL with LoadLibrary, initialise COM on\n"
         "                  this thread and call every export as a host does (Windows, or Wine)\n"
         "  --dll PATH      the DLL to load (default: OrvNativeSupportX64.dll next to orvprobe)\n"
         "  --replay FILE   compute the results from a machine snapshot instead, with the\n"
         "                  library's own logic over an emulated platform (any system)\n"
         "  --record FILE   write a snapshot of this machine to FILE (Windows, or Wine); it holds\n"
         "                  only what was read, and replaying it gives the live results, with the\n"
         "                  exports whose facts were not read shown as not recorded; it names\n"
         "                  the file and its sections on standard error\n"
         "  --explain       for each export, the platform calls its source made with their\n"
         "                  answers, the bytes it gathered and the value they give\n"
         "  --store         print the eight binding values as a stored text, for a host to keep\n"
         "  --match STORED  compare the binding values with a stored text: per component equal,\n"
         "                  changed, gone, new or none\n"
         "  --diff A B      replay two snapshots of one machine and show which values differ and\n"
         "                  the recorded facts behind each of them that differ\n"
         "  --event NAME    change the snapshot of --replay by a machine event (listed below)\n"
         "                  before anything is computed; with --record AFTER, write the changed\n"
         "                  snapshot to AFTER instead of printing\n"
         "  --json          print the results as one JSON object (docs/snapshot-format.md, in\n"
         "                  the release under share/doc/OrvNativeSupportX64/)\n"
         "  --list-events   print the names of the events, one a line, for a script to loop over\n"
         "  --version       print the release of the probe\n"
         "  --help          print this text\n"
         "\n"
         "Exit status: 0 success (--diff: every value equal; --match: every component equal or\n"
         "none), 1 a snapshot or a stored text was rejected or the probe failed (message on\n"
         "standard error, nothing on standard output), 2 usage error, 3 (--diff) some values\n"
         "differ, (--match) some component changed, is gone or is new; an event that does not\n"
         "apply to the snapshot is refused with status 1.\n"
         "\n") + FormatEventList();
  return usage;
}

const char* ProbeVersionLine() { return "orvprobe " ORV_PROJECT_VERSION "\n"; }

ParsedOptions ParseProbeOptions(const std::vector<std::string>& args) {
  ProbeOptions options;
  bool modeGiven = false;
  bool dllGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto takeValue = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      options.mode = ProbeMode::Help;
      return {options, {}};
    } else if (arg == "--version") {
      options.mode = ProbeMode::Version;
      return {options, {}};
    } else if (arg == "--list-events") {
      options.mode = ProbeMode::ListEvents;
      return {options, {}};
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--dll") {
      if (!takeValue(options.dllPath)) return {std::nullopt, "--dll needs a PATH"};
      dllGiven = true;
    } else if (arg == "--explain") {
      options.explain = true;
    } else if (arg == "--store") {
      options.store = true;
    } else if (arg == "--match") {
      if (!takeValue(options.matchFile.emplace())) return {std::nullopt, "--match needs a FILE"};
    } else if (arg == "--diff") {
      if (modeGiven) return {std::nullopt, "give at most one of --replay, --record and --diff"};
      modeGiven = true;
      options.mode = ProbeMode::Diff;
      if (!takeValue(options.file) || !takeValue(options.otherFile)) return {std::nullopt, "--diff needs two FILEs"};
    } else if (arg == "--event") {
      std::string event;
      if (!takeValue(event)) return {std::nullopt, "--event needs a NAME or NAME=VALUE"};
      options.events.push_back(SplitEventArgument(event));
      if (std::string error = CheckEventRequest(options.events.back()); !error.empty()) return {std::nullopt, error};
    } else if (((arg == "--record" && options.mode == ProbeMode::Replay) || (arg == "--replay" && options.mode == ProbeMode::Record)) &&
               options.eventsRecordFile.empty()) {
      // Both: the snapshot of --replay changed by events and written to the file of --record.
      std::string file;
      if (!takeValue(file)) return {std::nullopt, arg + " needs a FILE"};
      options.eventsRecordFile = arg == "--record" ? file : std::exchange(options.file, file);
      options.mode = ProbeMode::Replay;
    } else if (arg == "--replay" || arg == "--record") {
      if (modeGiven) return {std::nullopt, "give at most one of --replay, --record and --diff"};
      modeGiven = true;
      options.mode = arg == "--replay" ? ProbeMode::Replay : ProbeMode::Record;
      if (!takeValue(options.file)) return {std::nullopt, arg + " needs a FILE"};
    } else {
      return {std::nullopt, "unknown argument: " + arg};
    }
  }
  if (!options.events.empty() && options.mode != ProbeMode::Replay) return {std::nullopt, "--event goes with --replay"};
  if (!options.eventsRecordFile.empty()) {
    if (options.events.empty()) return {std::nullopt, "give at most one of --replay, --record and --diff"};
    if (options.json) return {std::nullopt, "--json has no meaning with --record"};
    if (options.explain || options.store || options.matchFile) {
      return {std::nullopt, "--record writes the changed snapshot; --explain, --store and --match print, give one"};
    }
  }
  // Replay and recording never load the DLL: replay runs the library's own logic, and recording
  // asks the platform directly, through the same interfaces the sources use.
  if (options.mode == ProbeMode::Replay && dllGiven) return {std::nullopt, "--dll has no meaning with --replay"};
  if (options.mode == ProbeMode::Record && dllGiven) return {std::nullopt, "--dll has no meaning with --record"};
  if (options.mode == ProbeMode::Record && options.json) return {std::nullopt, "--json has no meaning with --record"};
  if (options.mode == ProbeMode::Diff && dllGiven) return {std::nullopt, "--dll has no meaning with --diff"};
  const bool explainable = options.mode == ProbeMode::Live || options.mode == ProbeMode::Replay;
  if (options.explain && !explainable) return {std::nullopt, "--explain goes with a live probe or --replay"};
  const int outputs = int{options.explain} + int{options.store} + int{options.matchFile.has_value()};
  if (outputs > 1) return {std::nullopt, "give at most one of --explain, --store and --match"};
  if (options.store && !explainable) return {std::nullopt, "--store goes with a live probe or --replay"};
  if (options.matchFile.has_value() && !explainable) return {std::nullopt, "--match goes with a live probe or --replay"};
  // The stored text has one form; a JSON copy of it would be a second one to keep in step.
  if (options.store && options.json) return {std::nullopt, "--json has no meaning with --store"};
  return {options, {}};
}

}  // namespace orv::probe
