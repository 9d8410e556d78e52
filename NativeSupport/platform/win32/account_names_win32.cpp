#include "platform/win32/account_names_win32.h"

#include <algorithm>

#include "platform/win32/win32.h"

namespace orv::win32 {
namespace {

// DWORD is unsigned long: 32 bits under MinGW, so it carries the size through unchanged.
DWORD Capacity(std::span<std::uint8_t> area, std::uint32_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, area.size()));
}

}  // namespace

bool Win32AccountNames::ReadUserName(std::span<std::uint8_t> area, std::uint32_t& size) const {
  DWORD count = Capacity(area, size);
  const BOOL ok = ::GetUserNameA(reinterpret_cast<char*>(area.data()), &count);
  size = count;
  return ok != FALSE;
}

bool Win32AccountNames::ReadComputerName(std::span<std::uint8_t> area, std::uint32_t& size) const {
  DWORD count = Capacity(area, size);
  const BOOL ok = ::GetComputerNameA(reinterpret_cast<char*>(area.data()), &count);
  size = count;
  return ok != FALSE;
}

}  // namespace orv::win32
