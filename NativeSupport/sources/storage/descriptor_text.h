#pragma once

#include <cstdint>
#include <span>

#include "sources/storage/hard_drive_serial_text.h"

namespace orv {

// Converts the text that starts at `offset` of `reply` (up to its first zero byte, or the end of
// `reply`) into the cleared field buffer, in place: a clean sequence of hexadecimal pairs is
// decoded, any other fully printable text copied; then the pairs of bytes are swapped when asked
// and whitespace is cut at both ends. The steps write only the positions they name, so the bytes
// behind the resulting zero keep what earlier steps put there.
//
// What does not fit is not read: an offset at or past the end of `reply` leaves the buffer as
// it is, and so does a text of 1000 bytes or more, which the buffer could not hold with its zero.
void ConvertDescriptorText(std::span<const std::uint8_t> reply, std::uint32_t offset, bool pairSwap,
                           FieldBuffer& field);

// The serial number text of a storage device descriptor reply, converted with pairs swapped into
// the cleared field buffer. `reply` is what the device reported; its SerialNumberOffset is taken
// as a signed number, and an offset of 0 or below, or one that points past the reported bytes,
// leaves the buffer all zero.
void ConvertDescriptorSerial(std::span<const std::uint8_t> reply, FieldBuffer& field);

}  // namespace orv
