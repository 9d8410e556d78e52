#pragma once
// The SHA-256 block compression in its two forms. Each processes `count` consecutive 64-byte
// blocks into `state`, exactly as FIPS 180-4, 6.2.2 steps 1 to 4 do one block at a time; they
// differ only in speed. Padding and the bit count are not theirs: the digest context does those
// once for both.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace orv {

using DigestState = std::array<std::uint32_t, 8>;
using BlockCompression = void (*)(DigestState& state, const std::uint8_t* blocks, std::size_t count) noexcept;

// Plain C++ on whole 32-bit words; runs on every processor.
void CompressBlocksScalar(DigestState& state, const std::uint8_t* blocks, std::size_t count) noexcept;

// The processor's SHA-256 instructions. Only to be called when ProcessorHasShaExtensions().
void CompressBlocksWithShaExtensions(DigestState& state, const std::uint8_t* blocks,
                                     std::size_t count) noexcept;

namespace detail {
// Null until the first digest asks. Constant-initialised, so the DLL has nothing to run when it
// loads.
extern std::atomic<BlockCompression> chosenBlockCompression;
[[nodiscard]] BlockCompression ChooseBlockCompression() noexcept;
}  // namespace detail

// The fastest form this processor runs, decided on the first call and kept for the life of the
// process: asking CPUID on every digest would cost more than a short digest itself, and far more
// under a hypervisor, which traps the instruction. Inline, because a short digest notices even
// the cost of a call.
[[nodiscard]] inline BlockCompression ChosenBlockCompression() noexcept {
  const BlockCompression chosen = detail::chosenBlockCompression.load(std::memory_order_relaxed);
  return chosen != nullptr ? chosen : detail::ChooseBlockCompression();
}

}  // namespace orv
