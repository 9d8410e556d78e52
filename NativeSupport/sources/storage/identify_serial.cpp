#include "sources/storage/identify_serial.h"

#include "sources/storage/drive_serial_choice.h"
#include "sources/storage/drive_text_classes.h"

namespace orv {
namespace {

constexpr std::size_t kSerialFirstWord = 10;
constexpr std::size_t kSerialWords = 10;

}  // namespace

IdentifyWords IdentifyWordsFrom(std::span<const std::uint8_t, 512> data) {
  IdentifyWords words{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] = static_cast<std::uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  return words;
}

IdentifyCandidate BuildIdentifyCandidate(const IdentifyWords& words) {
  IdentifyCandidate candidate{};
  for (std::size_t k = 0; k < kSerialWords; ++k) {
    const std::uint16_t word = words[kSerialFirstWord + k];
    candidate[2 * k] = static_cast<std::uint8_t>(word >> 8);
    candidate[2 * k + 1] = static_cast<std::uint8_t>(word & 0xFF);
  }
  // Character 0 is never cut, and a zero byte stops the cut: it is not whitespace.
  for (std::size_t i = 2 * kSerialWords - 1; i >= 1 && IsDriveTextWhitespace(candidate[i]); --i) candidate[i] = 0;
  return candidate;
}

void DecodeIdentifySerial(const IdentifyWords& words, HardDriveSerialText& result) {
  static_cast<void>(OfferDriveSerial(BuildIdentifyCandidate(words), result));
}

}  // namespace orv
