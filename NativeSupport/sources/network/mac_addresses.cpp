#include "sources/network/mac_addresses.h"

namespace orv {

MacAddressWords BuildMacAddressWords(std::span<const AdapterRecord> records) {
  MacAddressWords words;
  for (const AdapterRecord& record : records) {
    if (record.type != kAdapterTypeEthernet || words.count == words.values.size()) continue;
    const auto& a = record.address;
    words.values[words.count++] = (MacAddressWord{a[2]} << 24) | (MacAddressWord{a[3]} << 16) |
                                  (MacAddressWord{a[4]} << 8) | MacAddressWord{a[5]};
  }
  return words;
}

// One attempt with a fixed buffer, even on ERROR_BUFFER_OVERFLOW: values already issued were
// computed that way, and a retry would give a machine with 17 adapters a new binding.
MacAddressWords CollectMacAddresses(const AdapterQuery& adapters) {
  alignas(kAdapterInfoAlignment) std::array<std::uint8_t, kAdapterListBufferSize> list{};
  std::uint32_t size = kAdapterListBufferSize;
  if (adapters.ListAdapters(list, size) != 0) return {};
  std::array<AdapterRecord, kAdapterListRecords> records;
  const std::size_t count = ReadAdapterRecords(list, records);
  return BuildMacAddressWords(std::span(records).first(count));
}

MacAddressBytes BuildMacAddressBytes(const MacAddressWords& words) {
  MacAddressBytes out;
  for (const MacAddressWord word : words.view()) {
    for (int shift = 0; shift < 32; shift += 8) out.bytes[out.count++] = static_cast<std::uint8_t>(word >> shift);
  }
  return out;
}

}  // namespace orv
