#pragma once
// What the replay library asks of the process it is loaded into: the snapshot variable and the
// way it stops. One binding per system (replay_process_posix.cpp, replay_process_win32.cpp).

#include <optional>
#include <string>
#include <string_view>

namespace orv::replay {

inline constexpr std::string_view kSnapshotVariable = "ORV_SNAPSHOT";

// The exit status of a process the replay library stops: EX_SOFTWARE of sysexits.h, a status no
// export of the real library ever causes.
inline constexpr int kStopStatus = 70;

// The value of ORV_SNAPSHOT as path text (file_path.h), which names the same file however it is
// spelt; nullopt when the variable is not set.
[[nodiscard]] std::optional<std::string> ReadSnapshotVariable();

// Writes `line` (which ends with a newline) to standard error and ends the process with
// kStopStatus at once: no static destructor or exit handler runs, since other threads may be
// inside an export. Allocates nothing.
[[noreturn]] void WriteLineAndStop(std::string_view line) noexcept;

// What a host sees when an export runs out of memory. Never returns.
[[noreturn]] void StopOutOfMemory(std::string_view exportName) noexcept;

}  // namespace orv::replay
