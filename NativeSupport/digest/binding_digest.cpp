#include "digest/binding_digest.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "digest/digest_context.h"

namespace orv {
namespace {

constexpr std::uint32_t kBlockSize = 64;
constexpr std::uint32_t kLengthFieldAt = 56;

// Written as a swap and one 4-byte store: GCC merges the obvious four byte stores of eight words
// into wider ones through the stack, which costs a short digest a stalled load.
inline void StoreBigEndian32(std::uint8_t* p, std::uint32_t v) noexcept {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  std::memcpy(p, &v, sizeof v);
}

// Leaves the block all zero, as the context keeps it past `blockFill`.
void CompressPendingBlock(DigestContext& ctx, BlockCompression compress) noexcept {
  compress(ctx.state, ctx.block.data(), 1);
  ctx.block.fill(0);
  ctx.blockFill = 0;
}

// Absorb and Finish are inlined into ComputeBindingDigest, so that its context's counters stay
// in registers: stored by one function and reloaded as a pair by the next, they cost a stalled
// load that is a sizeable part of a short digest.
inline void Absorb(DigestContext& ctx, const std::uint8_t* message, std::uint64_t length,
                   BlockCompression compress) noexcept {
  if (length == 0) return;
  if (ctx.blockFill != 0) {
    const auto take = static_cast<std::uint32_t>(std::min<std::uint64_t>(kBlockSize - ctx.blockFill, length));
    std::memcpy(ctx.block.data() + ctx.blockFill, message, take);
    ctx.blockFill += take;
    message += take;
    length -= take;
    if (ctx.blockFill < kBlockSize) return;
    CompressPendingBlock(ctx, compress);
    ctx.bitCount += 512;
  }
  const std::uint64_t wholeBlocks = length / kBlockSize;
  if (wholeBlocks != 0) {
    compress(ctx.state, message, static_cast<std::size_t>(wholeBlocks));
    // 512 bits a block, kept modulo 2^32: the count wraps as it always has.
    ctx.bitCount += static_cast<std::uint32_t>(wholeBlocks) * 512u;
    message += wholeBlocks * kBlockSize;
    length -= wholeBlocks * kBlockSize;
  }
  std::memcpy(ctx.block.data(), message, static_cast<std::size_t>(length));
  ctx.blockFill = static_cast<std::uint32_t>(length);
}

inline void Finish(DigestContext& ctx, std::uint8_t* out, BlockCompression compress) noexcept {
  ctx.bitCount += 8 * ctx.blockFill;
  ctx.block[ctx.blockFill++] = 0x80;
  // 56, not the published 57: a block holding 55 message bytes gets a closing block of its own.
  // Every binding value issued so far depends on this. The zeros after the 0x80 are there
  // already, up to the end of the block.
  if (ctx.blockFill >= kLengthFieldAt) CompressPendingBlock(ctx, compress);
  // An 8-byte length field whose upper four bytes stay zero: only 32 bits of count were kept.
  StoreBigEndian32(ctx.block.data() + kLengthFieldAt, 0);
  StoreBigEndian32(ctx.block.data() + kLengthFieldAt + 4, ctx.bitCount);
  compress(ctx.state, ctx.block.data(), 1);
  for (std::size_t word = 0; word < 8; ++word) StoreBigEndian32(out + 4 * word, ctx.state[word]);
}

}  // namespace

void AbsorbMessage(DigestContext& ctx, const std::uint8_t* message, std::uint64_t length,
                   BlockCompression compress) noexcept {
  Absorb(ctx, message, length, compress);
}

void FinishDigest(DigestContext& ctx, std::uint8_t* out, BlockCompression compress) noexcept {
  Finish(ctx, out, compress);
}

void ComputeBindingDigest(const std::uint8_t* message, std::uint64_t length, std::uint8_t* out) noexcept {
  const BlockCompression compress = ChosenBlockCompression();
  DigestContext ctx;
  Absorb(ctx, message, length, compress);
  Finish(ctx, out, compress);
}

}  // namespace orv
