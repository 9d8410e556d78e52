#pragma once
// The buffers the drive identity rules work in. Their sizes are part of the values already
// issued: they decide which texts are taken and where the rules look (byte 19).

#include <array>
#include <cstddef>
#include <cstdint>

namespace orv {

// The result of one collection: the text is the bytes before the first zero, at most 999 of
// them, and byte 1023 stays zero. All zero (an empty text) means no serial was chosen.
inline constexpr std::size_t kHardDriveSerialTextSize = 1024;
using HardDriveSerialText = std::array<std::uint8_t, kHardDriveSerialTextSize>;

// One converted descriptor text: at most 999 characters and a zero, with whatever the
// conversion's steps left behind the zero.
inline constexpr std::size_t kFieldBufferSize = 1000;
using FieldBuffer = std::array<std::uint8_t, kFieldBufferSize>;

// The 256 words of one ATA identify reply.
inline constexpr std::size_t kIdentifyWordCount = 256;
using IdentifyWords = std::array<std::uint16_t, kIdentifyWordCount>;

// The serial number field of identify data as 20 characters and a zero.
inline constexpr std::size_t kIdentifyCandidateSize = 21;
using IdentifyCandidate = std::array<std::uint8_t, kIdentifyCandidateSize>;

// The character the choice rule tests besides the first, whatever the text's length.
inline constexpr std::size_t kSecondTestedCharacter = 19;

}  // namespace orv
