#include "digest/block_compression.h"
#include "digest/sha256_constants.h"

namespace orv {
namespace {

constexpr std::uint32_t RotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Compilers turn this into one load and a byte swap.
inline std::uint32_t LoadBigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

inline std::uint32_t SmallSigma0(std::uint32_t x) { return RotateRight(x, 7) ^ RotateRight(x, 18) ^ (x >> 3); }
inline std::uint32_t SmallSigma1(std::uint32_t x) { return RotateRight(x, 17) ^ RotateRight(x, 19) ^ (x >> 10); }

// One of the 64 steps. Instead of shifting all eight working variables along, the caller names
// them in rotated order, so that only d and h change: d takes e's new value, h takes a's.
inline void Step(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t& d, std::uint32_t e,
                 std::uint32_t f, std::uint32_t g, std::uint32_t& h, std::uint32_t constantPlusWord) {
  const std::uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
  const std::uint32_t choose = (e & f) ^ (~e & g);
  const std::uint32_t t1 = h + sum1 + choose + constantPlusWord;
  const std::uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
  const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
  d += t1;
  h = t1 + sum0 + majority;
}

void CompressOneBlock(DigestState& state, const std::uint8_t* block) noexcept {
  std::array<std::uint32_t, 64> w;
  for (std::size_t t = 0; t < 16; ++t) w[t] = LoadBigEndian32(block + 4 * t);
  for (std::size_t t = 16; t < 64; ++t) {
    w[t] = SmallSigma1(w[t - 2]) + w[t - 7] + SmallSigma0(w[t - 15]) + w[t - 16];
  }
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (std::size_t t = 0; t < 64; t += 8) {
    Step(a, b, c, d, e, f, g, h, kRoundConstants[t] + w[t]);
    Step(h, a, b, c, d, e, f, g, kRoundConstants[t + 1] + w[t + 1]);
    Step(g, h, a, b, c, d, e, f, kRoundConstants[t + 2] + w[t + 2]);
    Step(f, g, h, a, b, c, d, e, kRoundConstants[t + 3] + w[t + 3]);
    Step(e, f, g, h, a, b, c, d, kRoundConstants[t + 4] + w[t + 4]);
    Step(d, e, f, g, h, a, b, c, kRoundConstants[t + 5] + w[t + 5]);
    Step(c, d, e, f, g, h, a, b, kRoundConstants[t + 6] + w[t + 6]);
    Step(b, c, d, e, f, g, h, a, kRoundConstants[t + 7] + w[t + 7]);
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

}  // namespace

void CompressBlocksScalar(DigestState& state, const std::uint8_t* blocks, std::size_t count) noexcept {
  for (std::size_t i = 0; i < count; ++i) CompressOneBlock(state, blocks + 64 * i);
}

}  // namespace orv
