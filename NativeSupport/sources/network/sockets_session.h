#pragma once
// One Windows Sockets start-up, released exactly when it succeeded.

#include <cstdint>

#include "platform/windows_sockets.h"

namespace orv {

inline constexpr std::uint16_t kWindowsSocketsVersion = 0x0202;  // 2.2

// Windows counts start-ups per process: a failed start must not be cleaned up, or a host that
// runs Windows Sockets itself would lose its own start-up. Whatever happens after the start,
// running out of memory included, the destructor releases it.
class SocketsSession {
 public:
  explicit SocketsSession(const WindowsSockets& sockets)
      : sockets_(sockets), started_(sockets.Startup(kWindowsSocketsVersion) == 0) {}
  ~SocketsSession() {
    if (started_) sockets_.Cleanup();
  }
  SocketsSession(const SocketsSession&) = delete;
  SocketsSession& operator=(const SocketsSession&) = delete;

  [[nodiscard]] bool started() const { return started_; }

 private:
  const WindowsSockets& sockets_;
  bool started_;
};

}  // namespace orv
