// Replay converts WMI texts to code page 1252 with a table of its own, where the live DLL asks
// WideCharToMultiByte. Every UTF-16 code unit, alone before the terminating zero, is converted
// both ways here and the bytes written must be the same: Wine's conversion tables are an
// implementation independent of ours, so a wrong or missing entry anywhere in the table shows.
// Only the bytes are compared, not whether the platform reports its default character as used:
// for some units (U+FF1F FULLWIDTH QUESTION MARK) Wine says it used the default while writing the
// '?' that the best-fit table gives anyway.
//
// Usage: code_page_test.exe      (prints each difference, up to a limit, and a summary)

#include "platform/win32/win32.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "platform/emulated/code_page_conversion.h"

namespace {

constexpr UINT kCodePage = 1252;

struct Conversion {
  std::array<std::uint8_t, 8> bytes{};
  std::size_t count = 0;
};

Conversion ByPlatform(char16_t unit) {
  const std::array<wchar_t, 2> text = {static_cast<wchar_t>(unit), L'\0'};
  Conversion out;
  const int written = ::WideCharToMultiByte(kCodePage, 0, text.data(), -1, reinterpret_cast<LPSTR>(out.bytes.data()),
                                            static_cast<int>(out.bytes.size()), nullptr, nullptr);
  out.count = written > 0 ? static_cast<std::size_t>(written) : 0;
  return out;
}

Conversion ByTable(char16_t unit) {
  const std::array<char16_t, 2> text = {unit, u'\0'};
  Conversion out;
  out.count = orv::ConvertToCodePage1252(text.data(), out.bytes);
  return out;
}

std::string HexOf(const Conversion& c) {
  std::string hex;
  std::array<char, 4> two{};
  for (std::size_t i = 0; i < c.count; ++i) {
    std::snprintf(two.data(), two.size(), "%02X", c.bytes[i]);
    hex += two.data();
  }
  return hex.empty() ? "(nothing)" : hex;
}

}  // namespace

int main() {
  constexpr int kPrinted = 40;
  int differing = 0;
  for (std::uint32_t u = 0; u <= 0xFFFF; ++u) {
    const auto unit = static_cast<char16_t>(u);
    const Conversion platform = ByPlatform(unit);
    const Conversion table = ByTable(unit);
    if (platform.count == table.count && platform.bytes == table.bytes) continue;
    if (++differing <= kPrinted)
      std::printf("FAIL U+%04X: WideCharToMultiByte(1252) writes %s, the table %s\n", static_cast<unsigned>(u),
                  HexOf(platform).c_str(), HexOf(table).c_str());
  }
  if (differing == 0) {
    std::printf("ok   all 65536 UTF-16 code units convert to the bytes WideCharToMultiByte(1252) writes\n");
    return 0;
  }
  std::printf("FAIL %d of 65536 UTF-16 code units convert otherwise than WideCharToMultiByte(1252)\n", differing);
  return 1;
}
