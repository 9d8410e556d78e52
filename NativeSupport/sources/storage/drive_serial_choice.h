#pragma once

#include <cstdint>
#include <span>

#include "sources/storage/hard_drive_serial_text.h"

namespace orv {

// Offers one candidate (an identify candidate or a field buffer, at least 20 bytes) to the
// collection's result. It is taken when the result is still empty and the candidate's byte 0 or
// byte 19 is a letter or digit, byte 19 counting even when it lies behind the text's end; its
// text and zero are then copied into the result. A taken candidate with an empty text leaves the
// result empty, so a later one can still be taken.
bool OfferDriveSerial(std::span<const std::uint8_t> candidate, HardDriveSerialText& result);

}  // namespace orv
