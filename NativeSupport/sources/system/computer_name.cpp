#include "sources/system/computer_name.h"

#include <algorithm>
#include <array>

#include "sources/system/name_area.h"

namespace orv {

DisplayText CollectComputerName(const AccountNames& accounts) {
  std::array<std::uint8_t, kNameAreaSize> area{};
  std::uint32_t size = kNameAreaSize;
  if (!accounts.ReadComputerName(area, size)) return {};
  // Unlike the user name, the count leaves the zero out, and so does the text.
  const auto count = std::min<std::size_t>(size, area.size());
  return DisplayText(area.begin(), area.begin() + count);
}

}  // namespace orv
