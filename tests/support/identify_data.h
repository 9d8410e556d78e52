#pragma once
// Identify data as a drive returns it, built from the serial field as people read it: ATA puts
// the first of each two characters in the high-order byte of its word, and words are stored low
// byte first, so the characters "AB" arrive as the bytes 42 41.

#include <cstdint>
#include <string_view>
#include <vector>

namespace orv::test {

inline constexpr std::size_t kIdentifyBytes = 512;

// 512 bytes whose words 10 to 19 hold `serial` (20 characters, padded with spaces when shorter)
// and whose model number (words 27 to 46) holds `model`; all other bytes are zero.
inline std::vector<std::uint8_t> IdentifyData(std::string_view serial, std::string_view model = "TEST MODEL") {
  std::vector<std::uint8_t> data(kIdentifyBytes, 0);
  const auto put = [&](std::size_t firstWord, std::size_t characters, std::string_view text) {
    for (std::size_t i = 0; i < characters; ++i) {
      const auto c = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
      const std::size_t word = firstWord + i / 2;
      data[2 * word + (i % 2 == 0 ? 1 : 0)] = c;
    }
  };
  put(10, 20, serial);
  put(27, 40, model);
  return data;
}

}  // namespace orv::test
