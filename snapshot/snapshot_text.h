#pragma once
// The text encodings of snapshot values: byte text (one character U+0000..U+00FF per byte),
// hex (hex_codec.h), registers, dotted addresses, and the UTF-8 / UTF-16 conversions of WMI texts. nlohmann hands strings over as UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bytes.h"
#include "hex_codec.h"

namespace orv {

struct TextFault {
  std::size_t index = 0;  // character index (byte texts) or byte index (hex) of the fault
  char32_t character = 0;
};

// Each code point of the UTF-8 text becomes one byte. On a code point above U+00FF (or a UTF-8
// sequence that does not decode) returns nullopt and says where.
[[nodiscard]] std::optional<Bytes> DecodeByteText(std::string_view utf8, TextFault& fault);
[[nodiscard]] std::string EncodeByteText(std::span<const std::uint8_t> bytes);

[[nodiscard]] std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);
// A lone surrogate, which no JSON string can carry, becomes U+FFFD.
[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view utf16);
// Whether some surrogate code unit is not half of a high-low pair.
[[nodiscard]] bool HasLoneSurrogate(std::u16string_view utf16);

// Generalized UTF-8, the form a Windows name carries in UTF-8 text: a name there is UTF-16 that
// may hold a lone surrogate, which is written as UTF-8 would write its code point (U+D800 as
// ED A0 80), so that every name converts back to the one it came from.
[[nodiscard]] std::optional<std::u16string> GeneralizedUtf8ToUtf16(std::string_view text);
[[nodiscard]] std::string Utf16ToGeneralizedUtf8(std::u16string_view utf16);

// The text with each byte that is not part of a well-formed UTF-8 character (a stray byte, a
// cut sequence, a generalized surrogate) written as \xNN, upper-case hex: printable UTF-8 that
// still tells such bytes apart.
[[nodiscard]] std::string EscapedNonUtf8(std::string_view text);

// UTF-16 code units as 4 hex digits each, most significant first: the form of a wide text that
// holds a lone surrogate. A text whose length is not a multiple of 4 is HexFault::OddLength.
[[nodiscard]] std::optional<std::u16string> DecodeUtf16Hex(std::string_view text, HexFault& fault, std::size_t& index);
[[nodiscard]] std::string EncodeUtf16Hex(std::u16string_view units);  // upper case

[[nodiscard]] std::optional<std::uint32_t> DecodeRegister(std::string_view text);  // exactly 8 digits
[[nodiscard]] std::string EncodeRegister(std::uint32_t value);

// a.b.c.d, each part 0 to 255 in decimal without leading zeros (inet_addr would read "010" as
// octal 8, so such text is ambiguous and refused).
[[nodiscard]] std::optional<std::array<std::uint8_t, 4>> DecodeDottedAddress(std::string_view text);
[[nodiscard]] std::string EncodeDottedAddress(const std::array<std::uint8_t, 4>& address);

}  // namespace orv
