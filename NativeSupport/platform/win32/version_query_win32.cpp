#include "platform/win32/version_query_win32.h"

#include "platform/win32/win32.h"

namespace orv::win32 {

OsVersion Win32VersionQuery::ReadVersion() const {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;  // 148
  // The result is not examined: a failed call leaves the record zero, which reads as 0.0.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  static_cast<void>(::GetVersionExA(&info));
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  return OsVersion{info.dwMajorVersion, info.dwMinorVersion, info.dwPlatformId};
}

}  // namespace orv::win32
