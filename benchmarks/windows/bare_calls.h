#pragma once
// For each export, the Win32 calls its source must make on this machine, with the same
// arguments and buffer sizes, and nothing else: what a perfect implementation of the export
// would cost. Written out by hand from the interfaces the sources read through, not taken from
// the library, so that a call the library makes twice or a buffer it allocates shows up as the
// difference.

#include <string_view>

namespace orv::winbench {

using BareCalls = void (*)();

// Null for an export whose source is not built yet: it makes no platform call at all.
[[nodiscard]] BareCalls BareCallsOf(std::string_view exportName);

}  // namespace orv::winbench
