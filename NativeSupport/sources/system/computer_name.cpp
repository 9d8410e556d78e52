#include "sources/system/computer_name.h"

#include "sources/system/name_area.h"

namespace orv {

// Unlike the user name, GetComputerNameA leaves the zero out of its count, and so does the text.
DisplayText CollectComputerName(const AccountNames& accounts) {
  return ReadNameArea(accounts, &AccountNames::ReadComputerName).value_or(DisplayText{});
}

}  // namespace orv
