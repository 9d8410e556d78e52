#pragma once
// How numbers and bytes are written in a trace.

#include <cstdint>
#include <span>
#include <string>

namespace orv::probe {

// 0x then 8 uppercase hex digits, as Windows documents codes and masks.
[[nodiscard]] std::string Hex32(std::uint32_t value);
[[nodiscard]] std::string Hex64(std::uint64_t value);

// "N bytes: "text"", the bytes shown as PrintableText.
[[nodiscard]] std::string CountedText(std::span<const std::uint8_t> bytes);

}  // namespace orv::probe
