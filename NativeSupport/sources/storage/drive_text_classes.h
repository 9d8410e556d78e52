#pragma once
// The fixed single-byte character classes of the drive identity rules. They must not follow the
// host's locale: a serial's bytes decide a binding value, and bytes 0x80 and above belong to no
// class on every machine.

#include <cstdint>

namespace orv {

[[nodiscard]] constexpr bool IsDriveTextWhitespace(std::uint8_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; }
[[nodiscard]] constexpr bool IsDriveTextPrintable(std::uint8_t c) { return c >= 0x20 && c <= 0x7E; }
[[nodiscard]] constexpr bool IsDriveTextDigit(std::uint8_t c) { return c >= 0x30 && c <= 0x39; }
[[nodiscard]] constexpr bool IsDriveTextLetterOrDigit(std::uint8_t c) {
  return IsDriveTextDigit(c) || (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A);
}
[[nodiscard]] constexpr std::uint8_t DriveTextLower(std::uint8_t c) {
  return (c >= 0x41 && c <= 0x5A) ? static_cast<std::uint8_t>(c + 0x20) : c;
}

}  // namespace orv
