#include "stored/stored_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "hex_codec.h"

namespace orv::stored {
namespace {

constexpr std::string_view kHeader = "orv-binding-values 1";
constexpr std::string_view kVersionPrefix = "orv-binding-values ";
constexpr std::string_view kNoValue = "none";
constexpr std::size_t kLineCount = 1 + kBindingCount;

StoredTextParse Rejected(std::size_t line, std::string_view problem) {
  return {std::nullopt, std::string("line ").append(std::to_string(line)).append(": ").append(problem)};
}

constexpr bool IsAllowedByte(std::uint8_t b) { return b == 0x0A || (b >= 0x20 && b <= 0x7E); }

std::string ByteNotAllowed(std::uint8_t b) {
  std::string text("byte 0x");
  AppendHexByte(text, b, HexCase::Upper);
  return text.append(" is not allowed (printable ASCII and LF only)");
}

// Upper case is not the stored form, though the hex codec reads it.
constexpr bool IsLowerHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// 64 lowercase hex digits; nullopt for anything else.
std::optional<BindingValue> DecodeValue(std::string_view text) {
  BindingValue value{};
  if (text.size() != value.size() * 2 || !std::all_of(text.begin(), text.end(), IsLowerHexDigit)) return std::nullopt;
  for (std::size_t i = 0; i < value.size(); ++i) {
    value[i] = static_cast<std::uint8_t>((*HexDigitValue(text[2 * i]) << 4) | *HexDigitValue(text[2 * i + 1]));
  }
  return value;
}

// The lines without their LF; the text is known to end with one.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string FormatStoredText(const BindingValues& values) {
  std::string out(kHeader);
  out.push_back('\n');
  for (std::size_t i = 0; i < kBindingCount; ++i) {
    out.append(kBindingExportNames[i]).push_back(' ');
    if (!values[i]) {
      out.append(kNoValue);
    } else {
      out.append(EncodeHex(*values[i], HexCase::Lower));
    }
    out.push_back('\n');
  }
  return out;
}

// The checks run in a fixed order and the first problem is reported, so that every reader of
// this form (whatever its language) names the same problem for the same text.
StoredTextParse ParseStoredText(std::string_view text) {
  if (text.empty()) return Rejected(1, "the text is empty");
  std::size_t line = 1;
  for (const char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    if (!IsAllowedByte(b)) return Rejected(line, ByteNotAllowed(b));
    if (b == 0x0A) ++line;
  }
  if (text.back() != '\n') return Rejected(line, "the last line does not end with a newline");

  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines[0] != kHeader) {
    if (lines[0].starts_with(kVersionPrefix)) {
      const std::string_view version = lines[0].substr(kVersionPrefix.size());
      return Rejected(1, std::string("version \"").append(version).append("\" is not supported (this reader knows version 1)"));
    }
    return Rejected(1, std::string("expected \"").append(kHeader).append("\""));
  }

  BindingValues values;
  for (std::size_t i = 0; i < kBindingCount; ++i) {
    const std::size_t number = i + 2;
    const std::string_view name = kBindingExportNames[i];
    const std::string expected = std::string("expected \"").append(name).append(" <value>\"");
    if (lines.size() < number) return Rejected(number, expected + ", found the end of the text");
    const std::string_view content = lines[number - 1];
    // A value is one word: no space in it, and not empty.
    const bool shaped = content.size() > name.size() + 1 && content.starts_with(name) && content[name.size()] == ' ' &&
                        content.find(' ', name.size() + 1) == std::string_view::npos;
    if (!shaped) return Rejected(number, expected);
    const std::string_view valueText = content.substr(name.size() + 1);
    if (valueText == kNoValue) continue;
    values[i] = DecodeValue(valueText);
    if (!values[i]) return Rejected(number, std::string(name).append(": the value is neither 64 lowercase hex digits nor none"));
  }
  if (lines.size() > kLineCount) return Rejected(kLineCount + 1, "unexpected line after the last value");
  return {values, {}};
}

}  // namespace orv::stored
