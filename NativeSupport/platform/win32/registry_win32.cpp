#include "platform/win32/registry_win32.h"

#include <algorithm>
#include <string>

#include "platform/win32/unique.h"

namespace orv::win32 {
namespace {

class Win32RegistryKey final : public RegistryKey {
 public:
  UniqueRegistryKey key;

  std::uint32_t QueryValue(std::string_view name, std::span<std::uint8_t> buffer,
                           std::uint32_t& size) const override {
    const std::string zeroTerminated(name);
    DWORD count = static_cast<DWORD>(std::min<std::size_t>(size, buffer.size()));
    const LONG status = ::RegQueryValueExA(key.get(), zeroTerminated.c_str(), nullptr, nullptr,
                                           buffer.data(), &count);
    size = count;
    return static_cast<std::uint32_t>(status);
  }
};

// Query access in the 64-bit view, whatever the bitness of a future build.
constexpr REGSAM kQueryIn64BitView = KEY_QUERY_VALUE | KEY_WOW64_64KEY;  // 0x101

}  // namespace

std::unique_ptr<RegistryKey> Win32Registry::OpenLocalMachineKey(std::string_view subkey) const {
  // The owner exists before the key opens, so running out of memory cannot strand an open key.
  auto opened = std::make_unique<Win32RegistryKey>();
  const std::string path(subkey);
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, kQueryIn64BitView, opened->key.put()) !=
      ERROR_SUCCESS) {
    // Nothing was opened: whatever a failed call left in the out-parameter is not ours to close.
    static_cast<void>(opened->key.release());
    return nullptr;
  }
  return opened;
}

}  // namespace orv::win32
