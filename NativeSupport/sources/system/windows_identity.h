#pragma once

#include <string_view>

#include "bytes.h"
#include "platform/os_version.h"
#include "platform/registry.h"

namespace orv {

inline constexpr std::string_view kNtCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
inline constexpr std::string_view kLegacyCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
inline constexpr std::string_view kProductIdValue = "ProductId";

// The key that holds the installation's ProductId: the NT key from Windows XP (5.1) on, the
// older key for 5.0 and anything below, a failed version query (0.0) included.
[[nodiscard]] std::string_view ProductIdKeyFor(const OsVersion& version);

// The stored ProductId bytes in a zero-filled buffer one byte longer than the size the registry
// reports. Never empty: when the value cannot be read it is the single byte 0x00.
[[nodiscard]] SourceBytes CollectWindowsIdentity(const VersionQuery& version, const Registry& registry);

}  // namespace orv
