#include "platform/emulated/code_page_conversion.h"

#include <algorithm>
#include <array>

namespace orv {
namespace {

constexpr bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The value of `key` in one direction's runs, or `fallback` when no run holds it.
std::uint16_t Lookup(std::span<const CodeRun> runs, std::span<const std::uint16_t> listed, std::uint16_t key,
                     std::uint16_t fallback) {
  // The last run that starts at or before the key.
  const auto after = std::upper_bound(runs.begin(), runs.end(), key,
                                      [](std::uint16_t k, const CodeRun& run) { return k < run.first; });
  if (after == runs.begin()) return fallback;
  const CodeRun& run = *(after - 1);
  const auto offset = static_cast<std::uint16_t>(key - run.first);
  if (offset >= run.count) return fallback;
  return run.listed ? listed[std::size_t{run.value} + offset] : static_cast<std::uint16_t>(run.value + offset);
}

bool IsLeadByte(const CodePageTable& table, std::uint8_t byte) {
  return std::any_of(table.leadBytes.begin(), table.leadBytes.end(),
                     [byte](const LeadByteRange& r) { return byte >= r.first && byte <= r.last; });
}

// One character starting at text[at] in UTF-8; advances `at` past its one or two code units.
std::size_t EncodeUtf8(const char16_t* text, std::size_t& at, std::array<std::uint8_t, 4>& bytes) {
  char32_t cp = text[at++];
  if (IsHighSurrogate(static_cast<char16_t>(cp)) && IsLowSurrogate(text[at])) {
    cp = 0x10000 + ((cp - 0xD800) << 10) + (text[at++] - 0xDC00);
  } else if (cp >= 0xD800 && cp <= 0xDFFF) {
    cp = 0xFFFD;
  }
  if (cp < 0x80) {
    bytes[0] = static_cast<std::uint8_t>(cp);
    return 1;
  }
  if (cp < 0x800) {
    bytes[0] = static_cast<std::uint8_t>(0xC0 | (cp >> 6));
    bytes[1] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    bytes[0] = static_cast<std::uint8_t>(0xE0 | (cp >> 12));
    bytes[1] = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
    bytes[2] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
    return 3;
  }
  bytes[0] = static_cast<std::uint8_t>(0xF0 | (cp >> 18));
  bytes[1] = static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F));
  bytes[2] = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
  bytes[3] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
  return 4;
}

}  // namespace

std::size_t ConvertToCodePage(const CodePageTable& table, const char16_t* text, std::span<std::uint8_t> out) {
  std::size_t written = 0;
  for (std::size_t at = 0;; ++at) {
    const std::uint16_t code = Lookup(table.encodeRuns, table.encodeListed, text[at], table.defaultByte);
    // Codes of two bytes start at 0x8100: a lead byte is never below 0x81.
    const std::size_t length = code > 0xFF ? 2 : 1;
    if (out.size() - written < length) return 0;
    if (length == 2) out[written++] = static_cast<std::uint8_t>(code >> 8);
    out[written++] = static_cast<std::uint8_t>(code & 0xFF);
    if (text[at] == u'\0') return written;
  }
}

std::size_t ConvertToUtf8(const char16_t* text, std::span<std::uint8_t> out) {
  std::size_t written = 0;
  std::size_t at = 0;
  for (;;) {
    const bool last = text[at] == u'\0';
    std::array<std::uint8_t, 4> bytes{};
    const std::size_t length = EncodeUtf8(text, at, bytes);
    if (out.size() - written < length) return 0;
    std::copy_n(bytes.begin(), length, out.begin() + static_cast<std::ptrdiff_t>(written));
    written += length;
    if (last) return written;
  }
}

std::u16string DecodeCodePage(const CodePageTable& table, std::span<const std::uint8_t> bytes) {
  std::u16string text;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::uint16_t code = bytes[at];
    if (IsLeadByte(table, bytes[at])) {
      if (at + 1 == bytes.size() || bytes[at + 1] == 0) {
        text += table.defaultUnit;
        continue;
      }
      code = static_cast<std::uint16_t>((code << 8) | bytes[++at]);
    }
    text += static_cast<char16_t>(Lookup(table.decodeRuns, table.decodeListed, code, table.defaultUnit));
  }
  return text;
}

}  // namespace orv
