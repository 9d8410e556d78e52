#include "sources/storage/descriptor_text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "platform/drive_records.h"
#include "sources/storage/drive_text_classes.h"

namespace orv {
namespace {

// Step 1: the text read as hexadecimal pairs, each giving one byte that must be zero or
// printable. The count of bytes produced, or nothing when the text is not such a sequence; the
// bytes written so far stay in the buffer either way.
std::optional<std::size_t> DecodeHexPairs(std::span<const std::uint8_t> text, FieldBuffer& b) {
  std::size_t n = 0;
  int digits = 0;
  b[0] = 0;
  for (const std::uint8_t byte : text) {
    std::uint8_t c = DriveTextLower(byte);
    if (IsDriveTextWhitespace(c)) c = '0';
    b[n] = static_cast<std::uint8_t>(b[n] << 4);
    ++digits;
    if (IsDriveTextDigit(c)) {
      b[n] = static_cast<std::uint8_t>(b[n] | (c - 0x30));
    } else if (c >= 'a' && c <= 'f') {
      b[n] = static_cast<std::uint8_t>(b[n] | (c - 0x57));
    } else {
      return std::nullopt;
    }
    if (digits == 2) {
      if (b[n] != 0 && !IsDriveTextPrintable(b[n])) return std::nullopt;
      ++n;
      digits = 0;
      b[n] = 0;
    }
  }
  return n;
}

// Step 2: the text copied as long as it is printable. A byte that is not printable makes the
// length 0, but what was copied before it stays.
std::size_t CopyPrintable(std::span<const std::uint8_t> text, FieldBuffer& b) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsDriveTextPrintable(text[i])) return 0;
    b[i] = text[i];
  }
  return text.size();
}

// Step 4: every pair exchanged, zero bytes included; for an odd length the last exchange moves
// the terminator one place forward and the last character behind it.
void SwapPairs(std::size_t length, FieldBuffer& b) {
  for (std::size_t j = 0; j < (length + 1) / 2; ++j) std::swap(b[2 * j], b[2 * j + 1]);
}

// Step 5: the text before the first zero, without whitespace at either end, moved to the start;
// a text of whitespace only is left as it is.
void CutWhitespaceAtEnds(FieldBuffer& b) {
  if (b[0] == 0) return;
  const auto end = std::find(b.begin(), b.end(), std::uint8_t{0});
  const auto first = std::find_if_not(b.begin(), end, IsDriveTextWhitespace);
  if (first == end) return;
  const auto last = std::find_if_not(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                                     IsDriveTextWhitespace).base();
  // The text moves towards the front of its own area, so the two ranges can overlap, which
  // memmove allows. A text that already starts the area stays where it is: a copy onto itself
  // (a destination inside the source) is what std::copy does not allow.
  const auto length = static_cast<std::size_t>(last - first);
  if (first != b.begin()) std::memmove(b.data(), std::to_address(first), length);
  b[length] = 0;
}

}  // namespace

void ConvertDescriptorText(std::span<const std::uint8_t> reply, std::uint32_t offset, bool pairSwap,
                           FieldBuffer& field) {
  if (offset >= reply.size()) return;
  const auto from = reply.subspan(offset);
  const auto text = from.first(static_cast<std::size_t>(std::find(from.begin(), from.end(), 0) - from.begin()));
  if (text.size() >= field.size()) return;

  const std::optional<std::size_t> decoded = DecodeHexPairs(text, field);
  const std::size_t length = decoded ? *decoded : CopyPrintable(text, field);
  field[length] = 0;
  if (pairSwap && length > 0) SwapPairs(length, field);
  CutWhitespaceAtEnds(field);
}

void ConvertDescriptorSerial(std::span<const std::uint8_t> reply, FieldBuffer& field) {
  constexpr auto kOffsetField = drive_records::storage_descriptor::kSerialNumberOffset;
  if (reply.size() < kOffsetField.end()) return;
  const std::uint32_t raw = drive_records::LoadAt(reply, kOffsetField);
  if (static_cast<std::int32_t>(raw) <= 0) return;
  ConvertDescriptorText(reply, raw, /*pairSwap=*/true, field);
}

}  // namespace orv
