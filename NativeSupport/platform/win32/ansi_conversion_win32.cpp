#include "platform/win32/ansi_conversion_win32.h"

#include <algorithm>
#include <climits>

#include "platform/win32/win32.h"

namespace orv::win32 {

void Win32AnsiConversion::ConvertToAnsi(const char16_t* text, std::span<std::uint8_t> out) const {
  // A capacity of 0 would ask for the size instead of converting; the count is an int.
  const int capacity = static_cast<int>(std::min<std::size_t>(out.size(), INT_MAX));
  if (capacity == 0) return;
  // Flags 0: best-fit mappings apply, and the code page's own default character stands for the
  // rest. The answer is not consulted: the caller reads up to the first zero byte.
  static_cast<void>(::WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWCH>(text), -1,
                                          reinterpret_cast<LPSTR>(out.data()), capacity, nullptr, nullptr));
}

std::uint32_t Win32AnsiConversion::CodePage() const { return ::GetACP(); }

}  // namespace orv::win32
