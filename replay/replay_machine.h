#pragma once
// The machine of this process's replay library: loaded from ORV_SNAPSHOT at the first export
// call, or from a file the host names, and switched whenever the host loads another.

#include <optional>
#include <string>
#include <string_view>

#include "replay/machine_holder.h"

namespace orv::replay {

// The machine an export answers from, with every section it reads recorded. Stops the process
// (one line, status 70) when ORV_SNAPSHOT is unset or its file is missing or rejected, or when
// the snapshot leaves out a section the export needs.
[[nodiscard]] MachineRef MachineAnswering(std::string_view exportName);

// Loads the snapshot file at a UTF-8 path and publishes it. Returns the loader's message when
// the file is missing or rejected; the machine published before then stays.
[[nodiscard]] std::optional<std::string> LoadMachine(const std::string& utf8Path);

}  // namespace orv::replay
