#pragma once
// The running state of one binding digest and the steps that drive it. ComputeBindingDigest is
// the only caller in the library; the tests also feed a message in pieces through it, or force
// one block compression.

#include <array>
#include <cstdint>

#include "digest/block_compression.h"
#include "digest/sha256_constants.h"

namespace orv {

// A plain record on the stack of one call: the digest allocates nothing.
struct DigestContext {
  DigestState state = kInitialState;
  std::uint32_t bitCount = 0;   // modulo 2^32, as every issued value was made
  std::uint32_t blockFill = 0;  // bytes waiting in `block`, 0 to 63 between calls
  // Zero from `blockFill` to the end between calls, so the padding only has to set its 0x80 and
  // the count.
  std::array<std::uint8_t, 64> block{};
};

// Takes the next `length` message bytes; whole blocks go to `compress` straight from the message.
void AbsorbMessage(DigestContext& ctx, const std::uint8_t* message, std::uint64_t length,
                   BlockCompression compress) noexcept;

// Closes the message with the binding padding and writes the 32 result bytes at `out`.
void FinishDigest(DigestContext& ctx, std::uint8_t* out, BlockCompression compress) noexcept;

}  // namespace orv
