#pragma once
// Hex text to bytes, for expected values written as published (digests, registry dumps), over
// the library's one hex codec.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hex_codec.h"

namespace orv::test {

// Spaces are allowed between bytes so that literals can be grouped as they are read.
inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::string digits;
  for (const char c : hex) {
    if (c != ' ') digits.push_back(c);
  }
  HexFault fault = HexFault::None;
  std::size_t index = 0;
  auto bytes = DecodeHex(digits, fault, index);
  if (!bytes) throw std::invalid_argument(fault == HexFault::OddLength ? "odd number of hex digits" : "not a hex digit");
  return *bytes;
}

inline std::string ToHex(const std::uint8_t* data, std::size_t size) {
  return EncodeHex(std::span(data, size), HexCase::Lower);
}

}  // namespace orv::test
