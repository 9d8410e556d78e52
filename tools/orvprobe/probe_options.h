#pragma once

#include <optional>
#include <string>
#include <vector>

#include "events/machine_events.h"

namespace orv::probe {

enum class ProbeMode { Live, Replay, Record, Diff, Help, Version, ListEvents };

struct ProbeOptions {
  ProbeMode mode = ProbeMode::Live;
  bool json = false;
  std::string dllPath;   // live only; empty: next to the executable
  std::string file;      // the snapshot to replay or to write; the first of --diff
  std::string otherFile; // the second snapshot of --diff
  bool explain = false;  // live or replay: the calls, gathered bytes and value of each export
  bool store = false;    // live or replay: the binding values in the stored text form
  std::optional<std::string> matchFile;  // live or replay: a stored text to compare the values with
  std::vector<EventRequest> events;      // replay: machine events applied to the snapshot first
  std::string eventsRecordFile;          // replay with events: write the changed snapshot here
};

struct ParsedOptions {
  std::optional<ProbeOptions> options;
  std::string error;  // a usage error
};

[[nodiscard]] ParsedOptions ParseProbeOptions(const std::vector<std::string>& args);

[[nodiscard]] const std::string& ProbeUsage();

// "orvprobe 1.2.3": the release this probe (and the DLL shipped beside it) belongs to.
[[nodiscard]] const char* ProbeVersionLine();

}  // namespace orv::probe
