#pragma once
// GetAdaptersInfo as a test scripts it: a status, and for success a list laid out record by
// record at chosen offsets with chosen Next pointers, sound or not. It records every call.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/adapter_info_layout.h"
#include "platform/adapter_query.h"

namespace orv::test {

struct FakeRecord {
  std::size_t offset = 0;  // where the record starts in the buffer
  std::uint32_t type = 0;
  std::array<std::uint8_t, 8> address{};
  // Where Next points, relative to the buffer's start (may lie before or after it); nullopt:
  // the null pointer that ends a list.
  std::optional<std::int64_t> next{};
};

// Records one after another from the buffer's start, each pointing at the next, the last at null.
inline std::vector<FakeRecord> Chained(std::vector<FakeRecord> records) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].offset = i * kAdapterInfoRecordSize;
    records[i].next = i + 1 < records.size()
                          ? std::optional<std::int64_t>(static_cast<std::int64_t>((i + 1) * kAdapterInfoRecordSize))
                          : std::nullopt;
  }
  return records;
}

struct AdapterCall {
  std::size_t bufferSize;
  std::uint32_t sizeOnEntry;

  friend bool operator==(const AdapterCall&, const AdapterCall&) = default;
};

class FakeAdapterQuery final : public AdapterQuery {
 public:
  std::uint32_t status = kErrorNoData;
  std::uint32_t sizeReported = 0;  // set into `size` on ERROR_BUFFER_OVERFLOW
  std::vector<FakeRecord> records;  // written when status is 0; what lies outside the buffer is cut

  mutable std::vector<AdapterCall> calls;

  std::uint32_t ListAdapters(std::span<std::uint8_t> buffer, std::uint32_t& size) const override {
    calls.push_back({buffer.size(), size});
    if (status == kErrorBufferOverflow) size = sizeReported;
    if (status != 0) return status;
    for (const FakeRecord& r : records) Write(buffer, r);
    return 0;
  }

 private:
  static void Put(std::span<std::uint8_t> buffer, std::size_t at, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i, value >>= 8) {
      if (at + i < buffer.size()) buffer[at + i] = static_cast<std::uint8_t>(value);
    }
  }

  static void Write(std::span<std::uint8_t> buffer, const FakeRecord& r) {
    const auto start = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(buffer.data()));
    const std::uint64_t next = r.next ? static_cast<std::uint64_t>(start + *r.next) : 0;
    Put(buffer, r.offset + kAdapterInfoNextOffset, next, kAdapterInfoNextSize);
    Put(buffer, r.offset + kAdapterInfoTypeOffset, r.type, 4);
    for (std::size_t i = 0; i < r.address.size(); ++i) Put(buffer, r.offset + kAdapterInfoAddressOffset + i, r.address[i], 1);
  }
};

}  // namespace orv::test
