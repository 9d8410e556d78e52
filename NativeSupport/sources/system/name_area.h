#pragma once
// The fixed area both naming calls write into. Its size decides which names fit, so it is part
// of the values already issued.

#include <cstdint>
#include <optional>

#include "bytes.h"
#include "platform/account_names.h"

namespace orv {

inline constexpr std::uint32_t kNameAreaSize = 256;

using NameQuery = bool (AccountNames::*)(std::span<std::uint8_t> area, std::uint32_t& size) const;

// Asks one naming call with a 256-byte area and takes as many bytes as it counts; nullopt when
// the call fails. The count is clamped so that a platform answering more than the area holds
// cannot make us read past it.
[[nodiscard]] std::optional<Bytes> ReadNameArea(const AccountNames& accounts, NameQuery query);

}  // namespace orv
