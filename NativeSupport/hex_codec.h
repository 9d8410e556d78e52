#pragma once
// Hex text of bytes: the one codec that the snapshot format, the probe's results and the tests
// share. Nothing the library hands a host is hex; this is for the tools around it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bytes.h"

namespace orv {

// Snapshots write upper case, the probe's results lower case; reading takes either.
enum class HexCase { Upper, Lower };

[[nodiscard]] constexpr char HexDigit(std::uint8_t nibble, HexCase letterCase) {
  constexpr std::string_view kUpper = "0123456789ABCDEF";
  constexpr std::string_view kLower = "0123456789abcdef";
  return (letterCase == HexCase::Upper ? kUpper : kLower)[nibble & 0x0F];
}

[[nodiscard]] constexpr std::optional<std::uint8_t> HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

inline void AppendHexByte(std::string& out, std::uint8_t b, HexCase letterCase) {
  out.push_back(HexDigit(static_cast<std::uint8_t>(b >> 4), letterCase));
  out.push_back(HexDigit(b, letterCase));
}

[[nodiscard]] inline std::string EncodeHex(std::span<const std::uint8_t> bytes, HexCase letterCase = HexCase::Upper) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) AppendHexByte(out, b, letterCase);
  return out;
}

enum class HexFault { None, NotHexDigit, OddLength };

// Pairs of hex digits in either case and nothing else. On a fault returns nullopt with what is
// wrong and where: the index of the first character that is not a digit, else the text's length
// for an odd count.
[[nodiscard]] inline std::optional<Bytes> DecodeHex(std::string_view text, HexFault& fault, std::size_t& index) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!HexDigitValue(text[i])) {
      fault = HexFault::NotHexDigit;
      index = i;
      return std::nullopt;
    }
  }
  if (text.size() % 2 != 0) {
    fault = HexFault::OddLength;
    index = text.size();
    return std::nullopt;
  }
  Bytes bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>((*HexDigitValue(text[i]) << 4) | *HexDigitValue(text[i + 1])));
  }
  fault = HexFault::None;
  return bytes;
}

}  // namespace orv
