#include "sources/system/user_name.h"

#include "sources/system/name_area.h"

namespace orv {

// GetUserNameA counts the terminating zero, so it is part of the bytes.
SourceBytes CollectUserName(const AccountNames& accounts) {
  return ReadNameArea(accounts, &AccountNames::ReadUserName).value_or(SourceBytes{});
}

}  // namespace orv
