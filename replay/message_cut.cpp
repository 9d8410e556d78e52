#include "replay/message_cut.h"

namespace orv::replay {
namespace {

constexpr bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A UTF-8 character is at most four bytes, so at most three continuation bytes precede the
// cut; a text that is not UTF-8 there loses no more than that.
constexpr std::size_t kMaxContinuationBytes = 3;

}  // namespace

std::string_view CutAtCharacter(std::string_view text, std::size_t room) noexcept {
  if (text.size() <= room) return text;
  std::size_t count = room;
  for (std::size_t steps = 0; count > 0 && steps < kMaxContinuationBytes && IsContinuationByte(text[count]); ++steps) {
    --count;
  }
  // text[count] starts the character that did not fit whole, unless the text was not UTF-8 there.
  if (IsContinuationByte(text[count])) count = room;
  return text.substr(0, count);
}

}  // namespace orv::replay
