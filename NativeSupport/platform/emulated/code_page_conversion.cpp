#include "platform/emulated/code_page_conversion.h"

#include <algorithm>
#include <array>

#include "platform/emulated/code_page_1252_table.h"

namespace orv {
namespace {

constexpr bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::uint8_t ByteIn1252(char16_t unit) {
  const auto found = std::lower_bound(kCodePage1252FromUtf16.begin(), kCodePage1252FromUtf16.end(), unit,
                                      [](const CodePageMapping& m, char16_t u) { return m.unit < u; });
  return found != kCodePage1252FromUtf16.end() && found->unit == unit ? found->byte : kCodePage1252DefaultChar;
}

// One character starting at text[at] in UTF-8; advances `at` past its one or two code units.
std::size_t EncodeUtf8(const char16_t* text, std::size_t& at, std::array<std::uint8_t, 4>& bytes) {
  char32_t cp = text[at++];
  if (IsHighSurrogate(static_cast<char16_t>(cp)) && IsLowSurrogate(text[at])) {
    cp = 0x10000 + ((cp - 0xD800) << 10) + (text[at++] - 0xDC00);
  } else if (cp >= 0xD800 && cp <= 0xDFFF) {
    cp = 0xFFFD;
  }
  if (cp < 0x80) {
    bytes[0] = static_cast<std::uint8_t>(cp);
    return 1;
  }
  if (cp < 0x800) {
    bytes[0] = static_cast<std::uint8_t>(0xC0 | (cp >> 6));
    bytes[1] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    bytes[0] = static_cast<std::uint8_t>(0xE0 | (cp >> 12));
    bytes[1] = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
    bytes[2] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
    return 3;
  }
  bytes[0] = static_cast<std::uint8_t>(0xF0 | (cp >> 18));
  bytes[1] = static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F));
  bytes[2] = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
  bytes[3] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
  return 4;
}

}  // namespace

std::size_t ConvertToCodePage1252(const char16_t* text, std::span<std::uint8_t> out) {
  for (std::size_t at = 0;; ++at) {
    if (at == out.size()) return 0;
    out[at] = ByteIn1252(text[at]);
    if (text[at] == u'\0') return at + 1;
  }
}

std::size_t ConvertToUtf8(const char16_t* text, std::span<std::uint8_t> out) {
  std::size_t written = 0;
  std::size_t at = 0;
  for (;;) {
    const bool last = text[at] == u'\0';
    std::array<std::uint8_t, 4> bytes{};
    const std::size_t length = EncodeUtf8(text, at, bytes);
    if (out.size() - written < length) return 0;
    std::copy_n(bytes.begin(), length, out.begin() + static_cast<std::ptrdiff_t>(written));
    written += length;
    if (last) return written;
  }
}

}  // namespace orv
