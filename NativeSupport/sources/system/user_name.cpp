#include "sources/system/user_name.h"

#include "sources/system/name_area.h"

namespace orv {

// GetUserNameA counts the terminating zero, so it is part of the bytes.
NameArea CollectUserName(const AccountNames& accounts) {
  NameArea name;
  static_cast<void>(ReadNameArea(accounts, &AccountNames::ReadUserName, name));
  return name;
}

}  // namespace orv
