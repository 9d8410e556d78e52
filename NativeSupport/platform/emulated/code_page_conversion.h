#pragma once
// UTF-16 to the two ANSI code pages replay supports, converting as WideCharToMultiByte does with
// flags 0, no default character of the caller's, and a zero-terminated input: the terminating
// zero is converted too. Each returns what WideCharToMultiByte returns: the bytes written, the
// zero included, or 0 when `out` ran out of room; in that case every whole character that fit
// has been written and nothing of the one that did not.

#include <cstddef>
#include <cstdint>
#include <span>

namespace orv {

// Windows-1252 with Microsoft's best-fit substitutions (U+FF21 FULLWIDTH A becomes A, U+221E
// INFINITY becomes 8); a code unit with no mapping, a surrogate included, becomes '?'. One code
// unit is always one byte.
[[nodiscard]] std::size_t ConvertToCodePage1252(const char16_t* text, std::span<std::uint8_t> out);

// UTF-8; a surrogate that is not half of a pair becomes U+FFFD (EF BF BD).
[[nodiscard]] std::size_t ConvertToUtf8(const char16_t* text, std::span<std::uint8_t> out);

}  // namespace orv
