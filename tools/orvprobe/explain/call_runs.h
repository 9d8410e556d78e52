#pragma once
// Calls that differ only in one number and answer alike, such as the opens of sixteen drives
// that are not there, shown as one line for a person: "CreateFileA \\.\PhysicalDrive1 to 15,
// ...: fails (15 calls)". The JSON form keeps every call.

#include <string>
#include <vector>

#include "explain/call_trace.h"

namespace orv::probe {

[[nodiscard]] std::vector<std::string> CallLinesForPeople(const CallTrace& calls);

}  // namespace orv::probe
