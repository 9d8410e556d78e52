#include "digest/binding_digest.h"

#include <algorithm>
#include <cstring>

#include "digest/digest_context.h"

namespace orv {
namespace {

constexpr std::uint32_t kBlockSize = 64;
constexpr std::uint32_t kLengthFieldAt = 56;

void CompressPendingBlock(DigestContext& ctx, BlockCompression compress) noexcept {
  compress(ctx.state, ctx.block.data(), 1);
  ctx.blockFill = 0;
}

}  // namespace

void AbsorbMessage(DigestContext& ctx, const std::uint8_t* message, std::uint64_t length,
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

void FinishDigest(DigestContext& ctx, std::uint8_t* out, BlockCompression compress) noexcept {
  ctx.bitCount += 8 * ctx.blockFill;
  ctx.block[ctx.blockFill++] = 0x80;
  // 56, not the published 57: a block holding 55 message bytes gets a closing block of its own.
  // Every binding value issued so far depends on this.
  if (ctx.blockFill >= kLengthFieldAt) {
    std::fill(ctx.block.begin() + ctx.blockFill, ctx.block.end(), std::uint8_t{0});
    CompressPendingBlock(ctx, compress);
  }
  std::fill(ctx.block.begin() + ctx.blockFill, ctx.block.begin() + kLengthFieldAt, std::uint8_t{0});
  // An 8-byte length field whose upper four bytes stay zero: only 32 bits of count were kept.
  ctx.block[56] = ctx.block[57] = ctx.block[58] = ctx.block[59] = 0;
  for (int i = 0; i < 4; ++i) ctx.block[60 + i] = static_cast<std::uint8_t>(ctx.bitCount >> (24 - 8 * i));
  CompressPendingBlock(ctx, compress);
  for (std::size_t word = 0; word < 8; ++word) {
    for (std::size_t i = 0; i < 4; ++i) {
      out[4 * word + i] = static_cast<std::uint8_t>(ctx.state[word] >> (24 - 8 * i));
    }
  }
}

void ComputeBindingDigest(const std::uint8_t* message, std::uint64_t length, std::uint8_t* out) noexcept {
  const BlockCompression compress = ChosenBlockCompression();
  DigestContext ctx;
  AbsorbMessage(ctx, message, length, compress);
  FinishDigest(ctx, out, compress);
}

}  // namespace orv
