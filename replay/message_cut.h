#pragma once
// Cutting the replay library's messages to the room they have: the stop line's fixed buffer and
// the caller's buffer of OrvReplayLoadSnapshot. A message is UTF-8 (paths in it are shown
// escaped, ShownPath), and a host decoding it must never meet half a character.

#include <cstddef>
#include <string_view>

namespace orv::replay {

// `text` when it fits in `room` bytes; otherwise its longest start of at most `room` bytes that
// ends before a character, not inside one. Allocates nothing.
[[nodiscard]] std::string_view CutAtCharacter(std::string_view text, std::size_t room) noexcept;

}  // namespace orv::replay
