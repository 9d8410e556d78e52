#include "digest/binding_digest.h"

namespace orv {
namespace {

// FIPS 180-4, 5.3.3: the initial hash value H(0).
constexpr std::array<std::uint32_t, 8> kInitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// FIPS 180-4, 4.2.2: the 64 round constants K.
constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The running state of one digest; it lives on the stack of one call.
struct DigestContext {
  std::array<std::uint32_t, 8> state = kInitialState;
  std::uint32_t bitCount = 0;   // modulo 2^32, as the stored values were made
  std::uint32_t blockFill = 0;  // bytes waiting in `block`
  std::array<std::uint8_t, 64> block{};
};

constexpr std::uint32_t RotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void CompressBlock(DigestContext& ctx) noexcept {
  std::array<std::uint32_t, 64> w{};
  for (std::size_t t = 0; t < 16; ++t) {
    w[t] = (std::uint32_t{ctx.block[4 * t]} << 24) | (std::uint32_t{ctx.block[4 * t + 1]} << 16) |
           (std::uint32_t{ctx.block[4 * t + 2]} << 8) | std::uint32_t{ctx.block[4 * t + 3]};
  }
  for (std::size_t t = 16; t < 64; ++t) {
    const std::uint32_t s0 = RotateRight(w[t - 15], 7) ^ RotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = RotateRight(w[t - 2], 17) ^ RotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::uint32_t a = ctx.state[0], b = ctx.state[1], c = ctx.state[2], d = ctx.state[3];
  std::uint32_t e = ctx.state[4], f = ctx.state[5], g = ctx.state[6], h = ctx.state[7];
  for (std::size_t t = 0; t < 64; ++t) {
    const std::uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
    const std::uint32_t choose = (e & f) ^ (~e & g);
    const std::uint32_t t1 = h + sum1 + choose + kRoundConstants[t] + w[t];
    const std::uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const std::uint32_t t2 = sum0 + majority;
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  ctx.state[0] += a;
  ctx.state[1] += b;
  ctx.state[2] += c;
  ctx.state[3] += d;
  ctx.state[4] += e;
  ctx.state[5] += f;
  ctx.state[6] += g;
  ctx.state[7] += h;
}

void FillBlock(DigestContext& ctx, std::uint32_t from, std::uint32_t toInclusive) noexcept {
  for (std::uint32_t i = from; i <= toInclusive; ++i) ctx.block[i] = 0;
}

void FinishDigest(DigestContext& ctx, std::uint8_t* out) noexcept {
  ctx.bitCount += 8 * ctx.blockFill;
  ctx.block[ctx.blockFill++] = 0x80;
  // 56, not the published 57: a block holding 55 message bytes gets a closing block of its own.
  // Every binding value issued so far depends on this.
  if (ctx.blockFill >= 56) {
    if (ctx.blockFill < 64) FillBlock(ctx, ctx.blockFill, 63);
    CompressBlock(ctx);
    ctx.blockFill = 0;
  }
  if (ctx.blockFill <= 55) FillBlock(ctx, ctx.blockFill, 55);
  ctx.block[56] = ctx.block[57] = ctx.block[58] = ctx.block[59] = 0;
  for (int i = 0; i < 4; ++i) ctx.block[60 + i] = static_cast<std::uint8_t>(ctx.bitCount >> (24 - 8 * i));
  CompressBlock(ctx);
  for (std::size_t word = 0; word < 8; ++word) {
    for (std::size_t i = 0; i < 4; ++i) {
      out[4 * word + i] = static_cast<std::uint8_t>(ctx.state[word] >> (24 - 8 * i));
    }
  }
}

}  // namespace

void ComputeBindingDigest(const std::uint8_t* message, std::uint64_t length, std::uint8_t* out) noexcept {
  DigestContext ctx;
  for (std::uint64_t i = 0; i < length; ++i) {
    ctx.block[ctx.blockFill++] = message[i];
    if (ctx.blockFill == 64) {
      CompressBlock(ctx);
      ctx.bitCount += 512;
      ctx.blockFill = 0;
    }
  }
  FinishDigest(ctx, out);
}

}  // namespace orv
