#pragma once
// The account and naming services, as the narrow Win32 calls answer them.

#include <cstdint>
#include <span>

namespace orv {

class AccountNames {
 public:
  virtual ~AccountNames() = default;

  // As GetUserNameA: on entry `size` is the capacity of `area`; on success the area holds the name
  // and its zero, and `size` counts the bytes written, the zero included. False when the call fails.
  [[nodiscard]] virtual bool ReadUserName(std::span<std::uint8_t> area, std::uint32_t& size) const = 0;

  // As GetComputerNameA: the same, except that on success `size` does not count the zero.
  [[nodiscard]] virtual bool ReadComputerName(std::span<std::uint8_t> area, std::uint32_t& size) const = 0;
};

}  // namespace orv
