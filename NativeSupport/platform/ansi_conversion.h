#pragma once
// The conversion of UTF-16 text to the system ANSI code page.

#include <cstdint>
#include <span>

namespace orv {

class AnsiConversion {
 public:
  virtual ~AnsiConversion() = default;

  // As WideCharToMultiByte(CP_ACP, 0, text, -1, out, out.size(), NULL, NULL): converts the
  // zero-terminated `text` into `out`, writing at most out.size() bytes and only whole
  // characters. When `out` is too small the bytes that fit are written and the rest is dropped.
  virtual void ConvertToAnsi(const char16_t* text, std::span<std::uint8_t> out) const = 0;

  // GetACP: which code page that is (1252, 65001, ...).
  [[nodiscard]] virtual std::uint32_t CodePage() const = 0;
};

}  // namespace orv
