// The replay library's process on Linux and other POSIX systems: paths and the environment are
// bytes, taken as UTF-8 as given.

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "replay/replay_process.h"
#include "replay/replay_stop.h"

namespace orv::replay {

std::optional<std::string> ReadSnapshotVariable() {
  // getenv is safe here as long as the host does not change its environment while calling an
  // export, which no test host has reason to do.
  const char* value = std::getenv(std::string(kSnapshotVariable).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void WriteLineAndStop(std::string_view line) noexcept {
  const char* next = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;  // nowhere to report to; the status still says it
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  std::_Exit(kStopStatus);
}

// A test host has no documented way to recover from this, so it gets the replay library's one
// way of saying it cannot go on, rather than a std::bad_alloc crossing a C boundary.
void StopOutOfMemory(std::string_view exportName) noexcept { Stop({exportName, ": out of memory"}); }

}  // namespace orv::replay
