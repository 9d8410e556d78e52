#pragma once

#include "platform/account_names.h"
#include "sources/system/name_area.h"

namespace orv {

// The computer name as GetComputerNameA reports it into a 256-byte area, without a zero byte;
// empty when the call fails.
[[nodiscard]] NameArea CollectComputerName(const AccountNames& accounts);

}  // namespace orv
