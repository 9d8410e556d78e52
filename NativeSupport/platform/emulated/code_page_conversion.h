#pragma once
// UTF-16 to the ANSI code pages replay supports, converting as WideCharToMultiByte does with
// flags 0, no default character of the caller's, and a zero-terminated input: the terminating
// zero is converted too. Each returns what WideCharToMultiByte returns: the bytes written, the
// zero included, or 0 when `out` ran out of room; in that case every whole character that fit
// has been written and nothing of the one that did not (a double-byte character is never split:
// under Wine, `A` and three hiragana into 5 bytes of code page 932 leave 41 82 A0 82 A2).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/emulated/code_page_table.h"

namespace orv {

// A code page with a table: each code unit on its own (each half of a surrogate pair too)
// becomes its code, best-fit substitutions included (U+FF21 FULLWIDTH A becomes A in 1252), and
// a unit with no mapping the code page's default character.
[[nodiscard]] std::size_t ConvertToCodePage(const CodePageTable& table, const char16_t* text,
                                            std::span<std::uint8_t> out);

// UTF-8; a surrogate that is not half of a pair becomes U+FFFD (EF BF BD).
[[nodiscard]] std::size_t ConvertToUtf8(const char16_t* text, std::span<std::uint8_t> out);

// The bytes in UTF-16 as MultiByteToWideChar decodes them with flags 0 and an explicit length:
// a byte sequence that is no character becomes the code page's Unicode default character, and
// so does a lead byte that ends the bytes or stands before a zero byte (the zero stays a zero).
[[nodiscard]] std::u16string DecodeCodePage(const CodePageTable& table, std::span<const std::uint8_t> bytes);

}  // namespace orv
