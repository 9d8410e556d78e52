#pragma once

#include "platform/os_version.h"

namespace orv::test {

// GetVersionExA answering a fixed version; a failed call is the zero record.
class FakeVersionQuery final : public VersionQuery {
 public:
  OsVersion version{};
  OsVersion ReadVersion() const override { return version; }
};

}  // namespace orv::test
