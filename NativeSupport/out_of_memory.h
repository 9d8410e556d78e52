#pragma once

#include <cstdint>

namespace orv {

// STATUS_NO_MEMORY: the one documented code a host in any language sees when an export runs out
// of memory. It is raised as a Windows structured exception, because a C++ exception must not
// cross the plain C boundary of the exports.
inline constexpr std::uint32_t kOutOfMemoryExceptionCode = 0xC0000017;

// Raises kOutOfMemoryExceptionCode as a non-continuable structured exception. Never returns.
[[noreturn]] void RaiseOutOfMemory() noexcept;

}  // namespace orv
