#pragma once
// Ending the process when the replay library cannot answer: one line on standard error, then exit
// status 70. A quiet "no value" instead would let a host's test pass for the wrong reason.

#include <initializer_list>
#include <string_view>

namespace orv::replay {

// Writes "OrvNativeSupportReplay: " and the pieces, one after the other, as one line: a control
// byte among them (a path or a message may hold one) becomes '?', and a line too long for the
// fixed buffer is cut, ending in "...". Allocates nothing, so it also serves out of memory.
[[noreturn]] void Stop(std::initializer_list<std::string_view> pieces) noexcept;

}  // namespace orv::replay
