#include "sources/network/adapter_records.h"

#include <algorithm>
#include <optional>

#include "platform/adapter_info_layout.h"

namespace orv {
namespace {

// Windows is little-endian; reading by shifts keeps the walk independent of the host's order.
std::uint64_t ReadLe(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = bytes.size(); i > 0; --i) value = (value << 8) | bytes[i - 1];
  return value;
}

// The offset of the record a Next value points at, when all of that record lies inside `list`.
// The comparison is on integers: a pointer outside the buffer is never formed.
std::optional<std::size_t> RecordOffset(std::span<const std::uint8_t> list, std::uint64_t next) {
  const auto start = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(list.data()));
  if (next < start || list.size() < kAdapterInfoRecordSize) return std::nullopt;
  const std::uint64_t offset = next - start;
  if (offset > list.size() - kAdapterInfoRecordSize) return std::nullopt;
  return static_cast<std::size_t>(offset);
}

AdapterRecord ReadRecord(std::span<const std::uint8_t> record) {
  AdapterRecord read;
  read.type = static_cast<std::uint32_t>(ReadLe(record.subspan(kAdapterInfoTypeOffset, 4)));
  const auto address = record.subspan(kAdapterInfoAddressOffset, kAdapterInfoAddressSize);
  std::copy(address.begin(), address.end(), read.address.begin());
  return read;
}

}  // namespace

std::size_t ReadAdapterRecords(std::span<const std::uint8_t> list, std::span<AdapterRecord> out) {
  if (list.size() < kAdapterInfoRecordSize) return 0;
  std::size_t count = 0;
  std::size_t at = 0;
  while (count < out.size()) {
    const auto record = list.subspan(at, kAdapterInfoRecordSize);
    out[count++] = ReadRecord(record);
    const std::uint64_t next = ReadLe(record.subspan(kAdapterInfoNextOffset, kAdapterInfoNextSize));
    const auto following = next == 0 ? std::nullopt : RecordOffset(list, next);
    if (!following) break;
    at = *following;
  }
  return count;
}

}  // namespace orv
