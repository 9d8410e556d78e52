#pragma once
// The IP Helper's list of network adapters, as GetAdaptersInfo writes it.

#include <cstdint>
#include <span>

namespace orv {

inline constexpr std::uint32_t kErrorBufferOverflow = 111;  // ERROR_BUFFER_OVERFLOW
inline constexpr std::uint32_t kErrorNoData = 232;          // ERROR_NO_DATA

class AdapterQuery {
 public:
  virtual ~AdapterQuery() = default;

  // As GetAdaptersInfo: on entry `size` is the number of bytes the call may write (at most
  // buffer.size()). Returns the Win32 status. On 0 (NO_ERROR) the buffer holds a linked list of
  // IP_ADAPTER_INFO records (adapter_info_layout.h), the first at the buffer's start; on
  // ERROR_BUFFER_OVERFLOW `size` is set to the size the list needs.
  [[nodiscard]] virtual std::uint32_t ListAdapters(std::span<std::uint8_t> buffer, std::uint32_t& size) const = 0;
};

}  // namespace orv
