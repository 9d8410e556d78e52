#pragma once
// The fixed area both naming calls write into. Its size decides which names fit, so it is part
// of the values already issued.

#include <cstdint>

namespace orv {

inline constexpr std::uint32_t kNameAreaSize = 256;

}  // namespace orv
