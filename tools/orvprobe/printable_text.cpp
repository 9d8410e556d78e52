#include "printable_text.h"

#include "hex_codec.h"

namespace orv::probe {
namespace {

std::string Escaped(std::span<const std::uint8_t> bytes, bool escapeQuote) {
  std::string out;
  for (const std::uint8_t b : bytes) {
    if (b >= 0x20 && b <= 0x7E && b != '\\' && !(escapeQuote && b == '"')) {
      out.push_back(static_cast<char>(b));
    } else {
      out.append("\\x");
      AppendHexByte(out, b, HexCase::Lower);
    }
  }
  return out;
}

}  // namespace

std::string PrintableText(std::span<const std::uint8_t> bytes) { return Escaped(bytes, false); }

std::string QuotedText(std::span<const std::uint8_t> bytes) {
  return std::string("\"").append(Escaped(bytes, true)).append("\"");
}

}  // namespace orv::probe
