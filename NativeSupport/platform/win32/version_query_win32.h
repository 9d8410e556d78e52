#pragma once

#include "platform/os_version.h"

namespace orv::win32 {

class Win32VersionQuery final : public VersionQuery {
 public:
  OsVersion ReadVersion() const override;
};

}  // namespace orv::win32
