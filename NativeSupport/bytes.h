#pragma once
// Byte containers shared by the sources and the export boundary.

#include <cstdint>
#include <vector>

namespace orv {

using Bytes = std::vector<std::uint8_t>;

// What one binding source gathered during one export call; empty means "no value".
using SourceBytes = Bytes;

// A short text in the system ANSI code page, copied byte for byte to a display caller.
// It carries a terminating zero only where its source puts one.
using DisplayText = Bytes;

}  // namespace orv
