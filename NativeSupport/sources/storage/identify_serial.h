#pragma once

#include <cstdint>
#include <span>

#include "sources/storage/hard_drive_serial_text.h"

namespace orv {

// The 512 bytes of identify data as words, each the little-endian value of its two bytes.
[[nodiscard]] IdentifyWords IdentifyWordsFrom(std::span<const std::uint8_t, 512> data);

// The serial number field (words 10 to 19) as the identify candidate: each word's high-order byte
// first, as ATA stores text, trailing whitespace cut from character 19 down to character 1.
// Nothing else is changed.
[[nodiscard]] IdentifyCandidate BuildIdentifyCandidate(const IdentifyWords& words);

// Builds the identify candidate and offers it to the result.
void DecodeIdentifySerial(const IdentifyWords& words, HardDriveSerialText& result);

}  // namespace orv
