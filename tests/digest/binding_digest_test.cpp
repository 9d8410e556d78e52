#include "digest/binding_digest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/guarded_buffer.h"
#include "support/hex.h"

namespace orv {
namespace {

using test::FromHex;
using test::ToHex;
using ::testing::ElementsAreArray;

std::string HexOf(const BindingDigest& d) { return ToHex(d.data(), d.size()); }

// The published SHA-256 from an implementation that shares nothing with ours.
std::string ReferenceSha256(const std::vector<std::uint8_t>& message) {
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> md{};
  unsigned int mdLength = 0;
  if (EVP_Digest(message.data(), message.size(), md.data(), &mdLength, EVP_sha256(), nullptr) != 1 ||
      mdLength != 32) {
    ADD_FAILURE() << "EVP_Digest failed";
    return {};
  }
  return ToHex(md.data(), mdLength);
}

// Bytes that vary with both position and length and cover all 256 values, the high ones
// included, so that a byte placed wrongly in a word or a sign-extended byte changes the digest.
std::vector<std::uint8_t> VariedMessage(std::size_t length) {
  std::vector<std::uint8_t> m(length);
  std::uint32_t x = 0x9E3779B9u ^ static_cast<std::uint32_t>(length);
  for (auto& b : m) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<std::uint8_t>(x >> 24);
  }
  return m;
}

bool LeavesFiftyFive(std::size_t length) { return length % 64 == 55; }

// Every length through 17 blocks, so every position of the last byte in a block and every
// padding case (one closing block, two, and the 55-byte case) is met many times over, with
// block counts whose bit counts carry across byte boundaries.
TEST(BindingDigest, MatchesPublishedSha256ExceptWhenLengthLeaves55Modulo64) {
  for (std::size_t length = 0; length <= 1100; ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    const auto message = VariedMessage(length);
    const std::string ours = HexOf(ComputeBindingDigest(message));
    if (LeavesFiftyFive(length)) {
      EXPECT_NE(ours, ReferenceSha256(message));
    } else {
      EXPECT_EQ(ours, ReferenceSha256(message));
    }
  }
}

struct PublishedCase {
  const char* name;
  std::vector<std::uint8_t> message;
  const char* digest;
};
void PrintTo(const PublishedCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::uint8_t> Repeated(std::uint8_t byte, std::size_t count) {
  return std::vector<std::uint8_t>(count, byte);
}

class BindingDigestPublished : public ::testing::TestWithParam<PublishedCase> {};

TEST_P(BindingDigestPublished, GivesTheRecordedValue) {
  const auto& c = GetParam();
  EXPECT_EQ(HexOf(ComputeBindingDigest(c.message)), c.digest);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BindingDigestPublished,
    ::testing::Values(
        // FIPS 180-4 example.
        PublishedCase{"Abc", {0x61, 0x62, 0x63},
                      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // The Windows identity when no ProductId can be read.
        PublishedCase{"SingleZeroByte", {0x00},
                      "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
        PublishedCase{"Empty", {}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        // The two values that fix the extra closing block: published SHA-256 of 55 'a' is
        // 9f4390f8..., of 119 'a' is 31eba51c...; the binding values differ by design.
        PublishedCase{"Deviation_55BytesOfA", Repeated(0x61, 55),
                      "8dae2213be49843815e7ced67d8cbe7da18847dca23ed21b3ad0647012178096"},
        PublishedCase{"Deviation_119BytesOfA", Repeated(0x61, 119),
                      "817558bec6b5b0d8ff6e3c87829f98e4d590c3a25d68a10e6e7ef6f8c9d31d41"}),
    [](const auto& p) { return std::string(p.param.name); });

// The NIST CAVP byte-oriented response files, as published.
struct CavpVector {
  std::size_t lengthBytes;
  std::vector<std::uint8_t> message;
  std::string digest;
};

std::vector<CavpVector> ReadCavpFile(const std::string& fileName) {
  std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/data/cavp/" + fileName, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot open " << fileName;
    return {};
  }
  std::vector<CavpVector> vectors;
  CavpVector current{};
  bool haveLength = false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string_view l(line);
    if (l.starts_with("Len = ")) {
      const std::size_t bits = std::stoul(std::string(l.substr(6)));
      EXPECT_EQ(bits % 8, 0u) << "byte-oriented files hold whole bytes only";
      current = CavpVector{bits / 8, {}, {}};
      haveLength = true;
    } else if (l.starts_with("Msg = ") && haveLength) {
      current.message = FromHex(l.substr(6));
      // A zero length is written with the placeholder message 00.
      if (current.lengthBytes == 0) current.message.clear();
    } else if (l.starts_with("MD = ") && haveLength) {
      current.digest = std::string(l.substr(5));
      EXPECT_EQ(current.message.size(), current.lengthBytes);
      vectors.push_back(current);
      haveLength = false;
    }
  }
  return vectors;
}

struct CavpFileCase {
  const char* name;
  const char* file;
  std::size_t vectorCount;
  // Byte lengths of the vectors whose length leaves 55 modulo 64: their published MD is not
  // the binding value, because of the extra closing block.
  std::vector<std::size_t> knownDeviations;
};
void PrintTo(const CavpFileCase& c, std::ostream* os) { *os << c.name; }

class BindingDigestCavp : public ::testing::TestWithParam<CavpFileCase> {};

TEST_P(BindingDigestCavp, EqualsPublishedMdExceptTheKnownDeviations) {
  const auto& c = GetParam();
  const auto vectors = ReadCavpFile(c.file);
  ASSERT_EQ(vectors.size(), c.vectorCount);
  std::vector<std::size_t> deviating;
  for (const auto& v : vectors) {
    SCOPED_TRACE("Len = " + std::to_string(v.lengthBytes * 8));
    const std::string ours = HexOf(ComputeBindingDigest(v.message));
    if (LeavesFiftyFive(v.lengthBytes)) {
      EXPECT_NE(ours, v.digest);
      deviating.push_back(v.lengthBytes);
    } else {
      EXPECT_EQ(ours, v.digest);
    }
  }
  // The deviations are the named ones and no others: a vector silently dropped by the reader
  // would otherwise pass unnoticed.
  EXPECT_THAT(deviating, ElementsAreArray(c.knownDeviations));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BindingDigestCavp,
    ::testing::Values(
        // Lengths 0 to 64 bytes; the 55-byte vector (Len = 440) deviates.
        CavpFileCase{"ShortMsg", "SHA256ShortMsg.rsp", 65, {55}},
        // 64 lengths from 99 bytes up; the 2935-byte vector (Len = 23480, 45 blocks and 55
        // bytes) deviates.
        CavpFileCase{"LongMsg", "SHA256LongMsg.rsp", 64, {2935}}),
    [](const auto& p) { return std::string(p.param.name); });

// The result goes straight into a host's buffer, so not one byte may land after the 32, and
// all 32 are written whatever the length.
class BindingDigestWrites : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BindingDigestWrites, ExactlyThirtyTwoBytes) {
  const auto message = VariedMessage(GetParam());
  const auto expected = FromHex(ReferenceSha256(message));
  // Two fills: a byte left unwritten cannot match the expected digest under both.
  for (const std::uint8_t pattern : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
    SCOPED_TRACE("fill " + std::to_string(pattern));
    test::GuardedBuffer out(pattern);
    ComputeBindingDigest(message.data(), message.size(), out.data());
    EXPECT_THAT(out.Inside(), ElementsAreArray(expected));
    EXPECT_TRUE(out.UntouchedFrom(32));
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, BindingDigestWrites, ::testing::Values(0, 1, 54, 56, 63, 64, 65, 200));

}  // namespace
}  // namespace orv
