#pragma once
// The Ethernet adapters' binding: one MacAddressWord per Ethernet adapter, in list order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/adapter_info_layout.h"
#include "platform/adapter_query.h"
#include "sources/network/adapter_records.h"

namespace orv {

// The one buffer GetAdaptersInfo is given: exactly 16 records. Its size decides which machines
// get a value at all, so it is part of the values already issued.
inline constexpr std::size_t kAdapterListRecords = 16;
inline constexpr std::uint32_t kAdapterListBufferSize = kAdapterListRecords * kAdapterInfoRecordSize;  // 11264

// Bytes 2 to 5 of a hardware address as one value, byte 2 the most significant.
using MacAddressWord = std::uint32_t;

// At most one value per record the buffer holds, so no heap is needed.
struct MacAddressWords {
  std::array<MacAddressWord, kAdapterListRecords> values{};
  std::size_t count = 0;

  [[nodiscard]] std::span<const MacAddressWord> view() const { return std::span(values).first(count); }
};

// The building step: the Ethernet (type 6) records' values, in order, duplicates kept.
[[nodiscard]] MacAddressWords BuildMacAddressWords(std::span<const AdapterRecord> records);

// One GetAdaptersInfo call with the fixed buffer, then the building step; empty when the call
// reports anything but success.
[[nodiscard]] MacAddressWords CollectMacAddresses(const AdapterQuery& adapters);

// What GetBindingMacAddress digests: each value least significant byte first, in order. Four
// bytes per value the buffer can hold, so held in place as well.
struct MacAddressBytes {
  std::array<std::uint8_t, 4 * kAdapterListRecords> bytes{};
  std::size_t count = 0;

  [[nodiscard]] std::span<const std::uint8_t> view() const { return std::span(bytes).first(count); }
};

[[nodiscard]] MacAddressBytes BuildMacAddressBytes(const MacAddressWords& words);

}  // namespace orv
