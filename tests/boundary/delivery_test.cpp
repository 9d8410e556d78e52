// How a gathered value reaches the caller's 32 bytes: what is written, and that nothing else is.

#include "delivery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/guarded_buffer.h"
#include "support/hex.h"

namespace orv {
namespace {

using test::FromHex;
using test::GuardedBuffer;
using ::testing::ElementsAreArray;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes NameWithZero(std::size_t characters) {
  Bytes b(characters, 'u');
  b.push_back(0x00);
  return b;
}

struct DisplayCase {
  const char* name;
  DisplayText text;
  Bytes written;  // bytes 0..n-1 of the buffer afterwards; the rest must keep the caller's fill
};
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class DeliverDisplayTextTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DeliverDisplayTextTest, WritesTheTextAndNothingAfterIt) {
  const auto& c = GetParam();
  GuardedBuffer out;
  DeliverDisplayText(c.text, out.data());
  EXPECT_THAT(out.Prefix(c.written.size()), ElementsAreArray(c.written));
  EXPECT_TRUE(out.UntouchedFrom(c.written.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeliverDisplayTextTest,
    ::testing::Values(
        DisplayCase{"Empty", {}, {}},
        // The user name carries its zero; the copy adds none after it.
        DisplayCase{"UserNameAb", {0x61, 0x62, 0x00}, {0x61, 0x62, 0x00}},
        // The computer name has no zero, so the caller's byte 3 stays as it was.
        DisplayCase{"ComputerNamePc1", {0x50, 0x43, 0x31}, {0x50, 0x43, 0x31}},
        // 31 characters and the zero fill the buffer exactly.
        DisplayCase{"UserName31Characters", NameWithZero(31), NameWithZero(31)},
        DisplayCase{"ThirtyTwoBytesNoZero", Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"),
                    Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")},
        // Longer than the buffer: nothing at all rather than a name cut off without its zero.
        DisplayCase{"UserName32CharactersIsTooLong", NameWithZero(32), {}},
        DisplayCase{"UserName255CharactersIsTooLong", NameWithZero(255), {}}),
    [](const auto& p) { return std::string(p.param.name); });

struct BindingCase {
  const char* name;
  SourceBytes gathered;
  const char* digestHex;  // empty: nothing may be written
};
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

class DeliverBindingTest : public ::testing::TestWithParam<BindingCase> {};

TEST_P(DeliverBindingTest, WritesTheDigestOverExactlyThirtyTwoBytes) {
  const auto& c = GetParam();
  const Bytes expected = FromHex(c.digestHex);
  GuardedBuffer out;
  DeliverBinding(c.gathered, out.data());
  EXPECT_THAT(out.Prefix(expected.size()), ElementsAreArray(expected));
  EXPECT_TRUE(out.UntouchedFrom(expected.size()));
}

// Digests are the published SHA-256 of the bytes (sha256sum), except where the length leaves
// 55 modulo 64.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeliverBindingTest,
    ::testing::Values(
        // Nothing gathered: the caller's buffer keeps what it held.
        BindingCase{"NothingGathered", {}, ""},
        BindingCase{"UserNameAbWithItsZero", {0x61, 0x62, 0x00},
                    "969caaeb3626c0d5695eefa6aea53305b312b33d505272adc6cb24450650c243"},
        // The Windows identity when no ProductId could be read.
        BindingCase{"SingleZeroByte", {0x00},
                    "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
        // The binding value, not the published SHA-256 (9f4390f8...).
        BindingCase{"FiftyFiveBytesOfA", SourceBytes(55, 0x61),
                    "8dae2213be49843815e7ced67d8cbe7da18847dca23ed21b3ad0647012178096"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv
