// The two block compressions against each other and against OpenSSL, and the digest fed in
// pieces. The processor's SHA instructions are what ComputeBindingDigest uses on this machine,
// so the scalar compression is forced here: it is what a processor without them runs.

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "digest/binding_digest.h"
#include "digest/block_compression.h"
#include "digest/digest_context.h"
#include "sha_extensions_support.h"
#include "support/hex.h"

namespace orv {
namespace {

using test::ToHex;

std::string DigestWith(BlockCompression compress, const std::vector<std::uint8_t>& message) {
  DigestContext ctx;
  AbsorbMessage(ctx, message.data(), message.size(), compress);
  BindingDigest out{};
  FinishDigest(ctx, out.data(), compress);
  return ToHex(out.data(), out.size());
}

std::string ChosenDigest(const std::vector<std::uint8_t>& message) {
  const BindingDigest d = ComputeBindingDigest(message);
  return ToHex(d.data(), d.size());
}

std::string PublishedSha256(const std::vector<std::uint8_t>& message) {
  std::array<std::uint8_t, SHA256_DIGEST_LENGTH> md{};
  SHA256(message.data(), message.size(), md.data());
  return ToHex(md.data(), md.size());
}

std::vector<std::uint8_t> RandomBytes(std::mt19937& rng, std::size_t length) {
  std::vector<std::uint8_t> m(length);
  for (auto& b : m) b = static_cast<std::uint8_t>(rng());
  return m;
}

struct CompressionCase {
  const char* name;
  BlockCompression compress;
  bool needsShaExtensions;
};
void PrintTo(const CompressionCase& c, std::ostream* os) { *os << c.name; }

class EachBlockCompression : public ::testing::TestWithParam<CompressionCase> {
 protected:
  void SetUp() override {
    if (GetParam().needsShaExtensions && !ProcessorHasShaExtensions()) {
      GTEST_SKIP() << "this processor has no SHA instructions";
    }
  }
};

// Every length through 17 blocks, so the last byte falls on every position of a block under
// every padding case. Where the binding padding agrees with the published one, OpenSSL is the
// reference; for lengths of 55 mod 64 the other compression is.
TEST_P(EachBlockCompression, EqualsTheOtherAndPublishedSha256OnEveryLengthTo1100) {
  std::mt19937 rng(1100);
  for (std::size_t length = 0; length <= 1100; ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    const auto message = RandomBytes(rng, length);
    const std::string ours = DigestWith(GetParam().compress, message);
    EXPECT_EQ(ours, DigestWith(CompressBlocksScalar, message));
    EXPECT_EQ(ours, ChosenDigest(message));
    if (length % 64 != 55) {
      EXPECT_EQ(ours, PublishedSha256(message));
    }
  }
}

// Long messages of random length, fed in random pieces: a piece that ends inside a block, one
// that fills a waiting block exactly, and runs of whole blocks straight from the message.
TEST_P(EachBlockCompression, GivesTheSameDigestFedInRandomPieces) {
  std::mt19937 rng(20261230);
  for (int round = 0; round < 200; ++round) {
    const auto message = RandomBytes(rng, rng() % 20000);
    SCOPED_TRACE("length " + std::to_string(message.size()));
    DigestContext ctx;
    std::size_t at = 0;
    while (at < message.size()) {
      const std::size_t piece = std::min<std::size_t>(message.size() - at, rng() % 300);
      AbsorbMessage(ctx, message.data() + at, piece, GetParam().compress);
      at += piece;
    }
    BindingDigest pieces{};
    FinishDigest(ctx, pieces.data(), GetParam().compress);
    EXPECT_EQ(ToHex(pieces.data(), pieces.size()), DigestWith(CompressBlocksScalar, message));
    if (message.size() % 64 != 55) {
      EXPECT_EQ(ToHex(pieces.data(), pieces.size()), PublishedSha256(message));
    }
  }
}

// The extra closing block is the padding's, not the compression's: both give the issued values.
TEST_P(EachBlockCompression, KeepsTheExtraClosingBlockAt55Bytes) {
  EXPECT_EQ(DigestWith(GetParam().compress, std::vector<std::uint8_t>(55, 0x61)),
            "8dae2213be49843815e7ced67d8cbe7da18847dca23ed21b3ad0647012178096");
  EXPECT_EQ(DigestWith(GetParam().compress, std::vector<std::uint8_t>(119, 0x61)),
            "817558bec6b5b0d8ff6e3c87829f98e4d590c3a25d68a10e6e7ef6f8c9d31d41");
}

INSTANTIATE_TEST_SUITE_P(Compressions, EachBlockCompression,
                         ::testing::Values(CompressionCase{"Scalar", CompressBlocksScalar, false},
                                           CompressionCase{"ShaExtensions", CompressBlocksWithShaExtensions, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv
