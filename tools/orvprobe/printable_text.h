#pragma once
// Bytes shown to a person: printable ASCII as it is, every other byte as \xNN, so that neither a
// table nor a trace ever sends raw control bytes to a terminal.

#include <cstdint>
#include <span>
#include <string>

namespace orv::probe {

[[nodiscard]] std::string PrintableText(std::span<const std::uint8_t> bytes);

// The same in double quotes, the quote itself escaped too.
[[nodiscard]] std::string QuotedText(std::span<const std::uint8_t> bytes);

}  // namespace orv::probe
