#pragma once

#include <cstdint>
#include <span>

#include "platform/platform.h"
#include "sources/storage/hard_drive_serial_text.h"

namespace orv {

// The serial number of the first suitable drive, from the first of the four drive methods that
// answers. Only an NT platform family is asked; a failed version query reads as family 0, and
// then nothing is asked and the text is empty.
[[nodiscard]] HardDriveSerialText CollectHardDriveSerial(const Platform& platform);

// The text's bytes without its zero, or nothing when the text is empty or the area's last byte
// is not zero: a view into `text`, which must outlive it. Nothing past the area is read.
[[nodiscard]] std::span<const std::uint8_t> HardDriveSerialBytes(const HardDriveSerialText& text);

}  // namespace orv
