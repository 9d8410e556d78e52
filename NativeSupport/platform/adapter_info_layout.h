#pragma once
// Where the fields the library reads lie in one IP_ADAPTER_INFO record, as the record is laid
// out on 64-bit Windows. The portable code walks the list by these offsets, so that the same walk
// runs over what Windows, a snapshot or a test double wrote; the Win32 binding checks them
// against the platform's own declaration when it is compiled.

#include <cstddef>
#include <cstdint>

namespace orv {

inline constexpr std::size_t kAdapterInfoRecordSize = 704;
inline constexpr std::size_t kAdapterInfoAlignment = 8;  // the record starts with a pointer

inline constexpr std::size_t kAdapterInfoNextOffset = 0;  // pointer to the following record, null at the end
inline constexpr std::size_t kAdapterInfoNextSize = 8;
inline constexpr std::size_t kAdapterInfoDescriptionOffset = 272;  // zero-terminated ANSI text
inline constexpr std::size_t kAdapterInfoDescriptionSize = 132;
inline constexpr std::size_t kAdapterInfoAddressOffset = 408;  // hardware address, 8 bytes
inline constexpr std::size_t kAdapterInfoAddressSize = 8;
inline constexpr std::size_t kAdapterInfoTypeOffset = 420;  // interface type, unsigned 32-bit

inline constexpr std::uint32_t kAdapterTypeEthernet = 6;  // MIB_IF_TYPE_ETHERNET

// The Next field holds an address of this process; the library is built for 64-bit only.
static_assert(sizeof(void*) == kAdapterInfoNextSize, "IP_ADAPTER_INFO is read as laid out on 64-bit Windows");

}  // namespace orv
