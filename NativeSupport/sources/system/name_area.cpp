#include "sources/system/name_area.h"

namespace orv {

bool ReadNameArea(const AccountNames& accounts, NameQuery query, NameArea& name) {
  std::uint32_t size = kNameAreaSize;
  const bool read = (accounts.*query)(name.bytes, size);
  name.count = read ? std::min(size, kNameAreaSize) : 0;
  return read;
}

}  // namespace orv
