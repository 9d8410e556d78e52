#pragma once
// What GetVersionExA reports of the running Windows.

#include <cstdint>

namespace orv {

// The fields of OSVERSIONINFOA the library reads. A failed call leaves the record zero, so a
// failure reads as version 0.0 on platform family 0.
struct OsVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t platformId = 0;

  friend bool operator==(const OsVersion&, const OsVersion&) = default;
};

inline constexpr std::uint32_t kPlatformWin32Nt = 2;  // VER_PLATFORM_WIN32_NT

class VersionQuery {
 public:
  virtual ~VersionQuery() = default;
  [[nodiscard]] virtual OsVersion ReadVersion() const = 0;
};

}  // namespace orv
