#pragma once
// Read access to keys under HKEY_LOCAL_MACHINE, in the 64-bit view of the registry.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace orv {

inline constexpr std::uint32_t kErrorSuccess = 0;
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorMoreData = 234;

// An open key; closing it is the destructor's job.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;

  // As RegQueryValueExA with a data buffer: on entry `size` is the number of bytes the call may
  // write (at most buffer.size()). Returns the Win32 status: 0 with `size` set to the value's size
  // when it fit; ERROR_MORE_DATA with `size` set to the size needed when it did not.
  [[nodiscard]] virtual std::uint32_t QueryValue(std::string_view name, std::span<std::uint8_t> buffer,
                                                 std::uint32_t& size) const = 0;
};

class Registry {
 public:
  virtual ~Registry() = default;

  // Opens `subkey` of HKEY_LOCAL_MACHINE for querying values; null when it cannot be opened.
  [[nodiscard]] virtual std::unique_ptr<RegistryKey> OpenLocalMachineKey(std::string_view subkey) const = 0;
};

}  // namespace orv
