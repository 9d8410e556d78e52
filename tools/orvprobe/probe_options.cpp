#include "probe_options.h"

namespace orv::probe {

const char* ProbeUsage() {
  return "usage: orvprobe [--json] [--dll PATH]\n"
         "       orvprobe --replay FILE [--json]\n"
         "       orvprobe --record FILE\n"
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
         "                  exports whose facts were not read shown as not recorded\n"
         "  --json          print the results as one JSON object (see docs/snapshot-format.md)\n"
         "  --version       print the release of the probe\n"
         "  --help          print this text\n"
         "\n"
         "Exit status: 0 success, 1 the snapshot was rejected or the probe failed (message on\n"
         "standard error, nothing on standard output), 2 usage error.\n";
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
      return {ProbeOptions{ProbeMode::Help, false, {}, {}}, {}};
    } else if (arg == "--version") {
      return {ProbeOptions{ProbeMode::Version, false, {}, {}}, {}};
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--dll") {
      if (!takeValue(options.dllPath)) return {std::nullopt, "--dll needs a PATH"};
      dllGiven = true;
    } else if (arg == "--replay" || arg == "--record") {
      if (modeGiven) return {std::nullopt, "give at most one of --replay and --record"};
      modeGiven = true;
      options.mode = arg == "--replay" ? ProbeMode::Replay : ProbeMode::Record;
      if (!takeValue(options.file)) return {std::nullopt, arg + " needs a FILE"};
    } else {
      return {std::nullopt, "unknown argument: " + arg};
    }
  }
  // Replay and recording never load the DLL: replay runs the library's own logic, and recording
  // asks the platform directly, through the same interfaces the sources use.
  if (options.mode == ProbeMode::Replay && dllGiven) return {std::nullopt, "--dll has no meaning with --replay"};
  if (options.mode == ProbeMode::Record && dllGiven) return {std::nullopt, "--dll has no meaning with --record"};
  if (options.mode == ProbeMode::Record && options.json) return {std::nullopt, "--json has no meaning with --record"};
  return {options, {}};
}

}  // namespace orv::probe
