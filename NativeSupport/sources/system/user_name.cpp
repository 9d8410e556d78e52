#include "sources/system/user_name.h"

#include <algorithm>
#include <array>

#include "sources/system/name_area.h"

namespace orv {

SourceBytes CollectUserName(const AccountNames& accounts) {
  std::array<std::uint8_t, kNameAreaSize> area{};
  std::uint32_t size = kNameAreaSize;
  if (!accounts.ReadUserName(area, size)) return {};
  // The count includes the terminating zero. It is clamped so that a platform answering a count
  // larger than the area cannot make us read past it.
  const auto count = std::min<std::size_t>(size, area.size());
  return SourceBytes(area.begin(), area.begin() + count);
}

}  // namespace orv
