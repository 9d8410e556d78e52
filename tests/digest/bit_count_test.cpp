// The length field carries the bit count modulo 2^32, as every issued value was made: a 64-bit
// count passes every shorter test, so only a message of 2^29 bytes or more can tell them apart.

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "digest/binding_digest.h"
#include "digest/digest_context.h"
#include "support/hex.h"

namespace orv {
namespace {

using test::ToHex;

// Just past 2^29 bytes, so the bit count passes 2^32; 77 leaves 13 mod 64, one closing block.
constexpr std::uint64_t kLength = (std::uint64_t{1} << 29) + 77;
static_assert(kLength * 8 > 0xFFFFFFFFull && kLength % 64 != 55);

// The message is one piece of random bytes repeated, of an odd size so that the pieces fall
// across block boundaries; it is never held whole, so the test needs a few MiB, not 512.
constexpr std::size_t kPieceSize = (std::size_t{1} << 20) + 7;

template <class Feed>
void ForEachPiece(const std::vector<std::uint8_t>& piece, Feed feed) {
  for (std::uint64_t at = 0; at < kLength; at += piece.size()) {
    feed(piece.data(), static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), kLength - at)));
  }
}

// OpenSSL's compression over the same bytes and a closing tail written out here by hand: 0x80,
// zeros up to byte 56 of the last block, four zero bytes and the 32-bit bit count.
std::string ReferenceWithShortCount(const std::vector<std::uint8_t>& piece) {
  SHA256_CTX c;
  SHA256_Init(&c);
  ForEachPiece(piece, [&](const std::uint8_t* p, std::size_t n) { SHA256_Update(&c, p, n); });
  std::vector<std::uint8_t> tail{0x80};
  while ((kLength + tail.size()) % 64 != 56) tail.push_back(0);
  tail.insert(tail.end(), {0, 0, 0, 0});
  const auto bits = static_cast<std::uint32_t>(kLength * 8);
  for (const int shift : {24, 16, 8, 0}) tail.push_back(static_cast<std::uint8_t>(bits >> shift));
  SHA256_Update(&c, tail.data(), tail.size());
  // The message and tail fill whole blocks, so every one has been compressed into c.h.
  std::array<std::uint8_t, 32> out{};
  for (std::size_t word = 0; word < 8; ++word) {
    for (std::size_t i = 0; i < 4; ++i) out[4 * word + i] = static_cast<std::uint8_t>(c.h[word] >> (24 - 8 * i));
  }
  return ToHex(out.data(), out.size());
}

TEST(BindingDigestBitCount, IsKeptModulo2To32PastHalfAGibibyte) {
  std::mt19937 rng(29);
  std::vector<std::uint8_t> piece(kPieceSize);
  for (auto& b : piece) b = static_cast<std::uint8_t>(rng());

  const BlockCompression compress = ChosenBlockCompression();
  DigestContext ctx;
  ForEachPiece(piece, [&](const std::uint8_t* p, std::size_t n) { AbsorbMessage(ctx, p, n, compress); });
  BindingDigest ours{};
  FinishDigest(ctx, ours.data(), compress);

  EXPECT_EQ(ToHex(ours.data(), ours.size()), ReferenceWithShortCount(piece));
}

}  // namespace
}  // namespace orv
