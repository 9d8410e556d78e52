#pragma once
// The rules by which a source's result reaches the caller's 32-byte buffer.

#include <cstddef>
#include <cstdint>
#include <span>

#include "bytes.h"

namespace orv {

inline constexpr std::size_t kCallerBufferSize = 32;

// Writes the binding digest of `bytes` over bytes 0 to 31 of `out`, or nothing at all when
// nothing was gathered. A span, so that a source with a bounded result needs no SourceBytes.
void DeliverBinding(std::span<const std::uint8_t> bytes, std::uint8_t* out) noexcept;

// Copies the text (a DisplayText, or a bounded one held in place) to the start of `out` and adds
// nothing after it. A text longer than the
// caller's 32 bytes is not written at all: its first 32 bytes would lose the terminating zero
// that a host reading the user name as a C string relies on, and an unchanged buffer is the
// same answer the host gets when no name could be read.
void DeliverDisplayText(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept;

}  // namespace orv
