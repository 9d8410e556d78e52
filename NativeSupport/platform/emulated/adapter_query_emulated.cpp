#include "platform/emulated/adapter_query_emulated.h"

#include <algorithm>
#include <limits>

#include "platform/adapter_info_layout.h"

namespace orv {
namespace {

void WriteLe(std::span<std::uint8_t> at, std::uint64_t value) {
  for (std::uint8_t& b : at) {
    b = static_cast<std::uint8_t>(value);
    value >>= 8;
  }
}

// One record per adapter from the buffer's start, each linked to the next, the last one's Next
// null. Only what fits is written: a forced success over a list too long for the buffer ends
// the list at the last whole record.
void WriteList(const std::vector<SnapshotAdapter>& list, std::span<std::uint8_t> buffer) {
  const std::size_t count = std::min(list.size(), buffer.size() / kAdapterInfoRecordSize);
  for (std::size_t i = 0; i < count; ++i) {
    const auto record = buffer.subspan(i * kAdapterInfoRecordSize, kAdapterInfoRecordSize);
    std::fill(record.begin(), record.end(), std::uint8_t{0});
    const std::uint64_t next =
        i + 1 < count ? static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(record.data() + kAdapterInfoRecordSize))
                      : 0;
    WriteLe(record.subspan(kAdapterInfoNextOffset, kAdapterInfoNextSize), next);
    std::copy(list[i].address.begin(), list[i].address.end(), record.begin() + kAdapterInfoAddressOffset);
    WriteLe(record.subspan(kAdapterInfoTypeOffset, 4), list[i].type);
  }
}

std::uint32_t NeededSize(std::size_t count) {
  const std::size_t needed = count * kAdapterInfoRecordSize;
  return static_cast<std::uint32_t>(std::min<std::size_t>(needed, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

std::uint32_t ComputedAdaptersResult(std::size_t count, std::size_t capacity) {
  if (count == 0) return kErrorNoData;
  if (count > capacity / kAdapterInfoRecordSize) return kErrorBufferOverflow;
  return 0;
}

std::uint32_t EmulatedAdapterQuery::ListAdapters(std::span<std::uint8_t> buffer, std::uint32_t& size) const {
  const auto writable = buffer.first(std::min<std::size_t>(size, buffer.size()));
  const std::uint32_t result =
      adapters_.result.value_or(ComputedAdaptersResult(adapters_.list.size(), writable.size()));
  if (result == kErrorBufferOverflow) size = NeededSize(adapters_.list.size());
  if (result == 0) WriteList(adapters_.list, writable);
  return result;
}

}  // namespace orv
