#pragma once

#include "bytes.h"
#include "platform/account_names.h"

namespace orv {

// The computer name as GetComputerNameA reports it into a 256-byte area, without a zero byte;
// empty when the call fails.
[[nodiscard]] DisplayText CollectComputerName(const AccountNames& accounts);

}  // namespace orv
