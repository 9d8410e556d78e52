#pragma once
// The fixed area both naming calls write into. Its size decides which names fit, so it is part
// of the values already issued.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "platform/account_names.h"

namespace orv {

inline constexpr std::uint32_t kNameAreaSize = 256;

// One naming call's answer where it was written: no name can outgrow the area, so gathering
// one allocates nothing, and the name is never copied out of it before it is delivered.
struct NameArea {
  std::array<std::uint8_t, kNameAreaSize> bytes{};  // zero, so an overstated count reads zeros
  std::uint32_t count = 0;                          // bytes of `bytes` that are the name

  [[nodiscard]] std::span<const std::uint8_t> view() const {
    return std::span(bytes).first(std::min<std::size_t>(count, bytes.size()));
  }
};

using NameQuery = bool (AccountNames::*)(std::span<std::uint8_t> area, std::uint32_t& size) const;

// Asks one naming call with the 256-byte area and takes as many bytes as it counts; false, with
// nothing taken, when the call fails. The count is clamped so that a platform answering more
// than the area holds cannot make us read past it.
[[nodiscard]] bool ReadNameArea(const AccountNames& accounts, NameQuery query, NameArea& name);

}  // namespace orv
