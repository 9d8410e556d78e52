#include "sources/system/name_area.h"

#include <algorithm>
#include <array>

namespace orv {

std::optional<Bytes> ReadNameArea(const AccountNames& accounts, NameQuery query) {
  std::array<std::uint8_t, kNameAreaSize> area{};
  std::uint32_t size = kNameAreaSize;
  if (!(accounts.*query)(area, size)) return std::nullopt;
  const auto count = std::min<std::size_t>(size, area.size());
  return Bytes(area.begin(), area.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace orv
