#pragma once

#include <string>

#include "bytes.h"
#include "platform/ansi_conversion.h"

namespace orv {

// The gathered UTF-16 text of N code units in the system ANSI code page, converted into an area
// of N bytes. The area never has room for the terminating zero of the input, so on a code page
// where some character needs more than one byte the result is cut at or before byte N, on a
// whole character; on a single-byte code page it is exactly N bytes. No terminating zero.
[[nodiscard]] Bytes ToAnsiText(const AnsiConversion& ansi, const std::u16string& gathered);

}  // namespace orv
