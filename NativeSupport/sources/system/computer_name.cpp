#include "sources/system/computer_name.h"

#include "sources/system/name_area.h"

namespace orv {

// Unlike the user name, GetComputerNameA leaves the zero out of its count, and so does the text.
NameArea CollectComputerName(const AccountNames& accounts) {
  NameArea name;
  static_cast<void>(ReadNameArea(accounts, &AccountNames::ReadComputerName, name));
  return name;
}

}  // namespace orv
