#pragma once

#include "platform/account_names.h"
#include "sources/system/name_area.h"

namespace orv {

// The account name of the calling thread's user followed by its zero byte, exactly as
// GetUserNameA reports it into a 256-byte area; empty when the call fails (a name of 256
// characters or more among other reasons). The zero is part of what is digested and displayed.
[[nodiscard]] NameArea CollectUserName(const AccountNames& accounts);

}  // namespace orv
