#include "explain/trace_format.h"

#include "hex_codec.h"
#include "printable_text.h"

namespace orv::probe {
namespace {

std::string HexDigits(std::uint64_t value, int digits) {
  std::string out = "0x";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    out.push_back(HexDigit(static_cast<std::uint8_t>(value >> shift), HexCase::Upper));
  }
  return out;
}

}  // namespace

std::string Hex32(std::uint32_t value) { return HexDigits(value, 8); }
std::string Hex64(std::uint64_t value) { return HexDigits(value, 16); }

std::string CountedText(std::span<const std::uint8_t> bytes) {
  return std::to_string(bytes.size()).append(bytes.size() == 1 ? " byte: " : " bytes: ").append(QuotedText(bytes));
}

}  // namespace orv::probe
