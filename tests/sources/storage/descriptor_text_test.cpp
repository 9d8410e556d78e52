// Descriptor texts to field buffers, byte for byte: the text is what the conversion leaves before
// its zero, and the bytes behind it are what its steps left there, which the choice rule reads at
// byte 19. Every row gives the whole buffer up to its last non-zero byte; the rest must be zero.
// Replies are heap blocks of their exact size, so that a read past the end shows under
// AddressSanitizer.

#include "sources/storage/descriptor_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "sources/storage/drive_serial_choice.h"

namespace orv {
namespace {

using namespace std::string_view_literals;
using ::testing::ElementsAreArray;

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The buffer's bytes up to its last non-zero one.
std::vector<std::uint8_t> Used(const FieldBuffer& field) {
  auto end = field.end();
  while (end != field.begin() && *(end - 1) == 0) --end;
  return {field.begin(), end};
}

struct TextCase {
  const char* name;
  std::string_view text;
  bool pairSwap;
  std::string_view buffer;  // the buffer afterwards, up to its last non-zero byte
};

class ConvertDescriptorTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ConvertDescriptorTextTest, LeavesTheBufferAsTheStepsWriteIt) {
  const auto& c = GetParam();
  // The text sits behind a few bytes of descriptor and ends with its zero.
  auto reply = Bytes("\x01\x02\x03\x04"sv);
  reply.insert(reply.end(), c.text.begin(), c.text.end());
  reply.push_back(0);
  FieldBuffer field{};
  ConvertDescriptorText(reply, 4, c.pairSwap, field);
  EXPECT_THAT(Used(field), ElementsAreArray(Bytes(c.buffer)));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertDescriptorTextTest,
    testing::Values(
        // x is no hexadecimal digit: the text is copied, then cut at both ends; the moved bytes'
        // old places keep their characters.
        TextCase{"CopiedAndCut", "  XY-ZQ1234  ", false, "XY-ZQ1234\0" "4  "sv},
        TextCase{"HexPairs", "4142434445", false, "ABCDE"},
        TextCase{"LastDigitUnpaired", "414243444", false, "ABCD"},
        TextCase{"HexEitherCase", "4a4B", false, "JK"},
        TextCase{"DecodedSpacesCut", "2020414243", false, "ABC\0C"sv},
        // 0x12 is not printable, so the digits are copied as text.
        TextCase{"PairNotPrintable", "1234", false, "1234"},
        // The space reads as digit 0, giving the unprintable pair 0x03.
        TextCase{"SpaceReadsAsZeroDigit", "31 3233", false, "31 3233"},
        TextCase{"FirstPairZero", "0041", false, "\0A"sv},
        TextCase{"OnlySpaces", "    ", false, ""},
        // 0xAB is not printable, and the copy meets the tab: empty, with the copy's B behind.
        TextCase{"TabInCopy", "AB\tC", false, "\0B"sv},
        TextCase{"HighByteInCopy", "AB\x80", false, "\0B"sv},
        TextCase{"DeleteByteInCopy", "A\x7F", false, ""},
        TextCase{"PrintableTildeThenDelete", "7e7F", false, "7e7F"},
        TextCase{"HighPairCopied", "C3A9", false, "C3A9"},
        TextCase{"SwapEven", "ABCD", true, "BADC"},
        // Odd: the last exchange moves the zero forward and the E behind it.
        TextCase{"SwapOdd", "ABCDE", true, "BADC\0E"sv},
        TextCase{"SwapDecoded", "3132333435", true, "2143\0" "5"sv},
        // The swap works on the text before its ends are cut.
        TextCase{"SwapThenCut", "  AB CD  ", true, "BAC  D\0D\0 "sv},
        // The swap covers decoded zero bytes too; the text then starts with one.
        TextCase{"SwapMovesDecodedZero", "41004243", true, "\0ACB"sv},
        // After the swap only spaces stand before the zero: the text stays as it is.
        TextCase{"SwapLeavesOnlySpaces", "  G", true, "  \0G"sv},
        // The tab reads as digit 0 in the pairs but stops the copy at once: the decoded letters
        // stay behind the empty text, and byte 19 is one of them. Redoing the copy in a cleared
        // buffer would lose them.
        TextCase{"DecodedBytesStayBehindAnEmptyCopy",
                 "\t0" "41414141414141414141414141414141414141414141414141" "zz", false,
                 "\0" "AAAAAAAAAAAAAAAAAAAAAAAAA"sv},
        // The copy stops at 0x01, so the text is empty, but byte 19 holds T.
        TextCase{"EmptyTextWithLetterAt19", "ABCDEFGHIJKLMNOPQRSTUV\x01", false, "\0BCDEFGHIJKLMNOPQRSTUV"sv}),
    [](const auto& row) { return std::string(row.param.name); });

// Byte 19 counts behind the terminator: the text is empty, the offer is taken, and the result
// stays empty for a later drive.
TEST(ConvertDescriptorTextTest, EmptyTextWithLetterAt19IsTaken) {
  const auto reply = Bytes("ABCDEFGHIJKLMNOPQRSTUV\x01\0"sv);
  FieldBuffer field{};
  ConvertDescriptorText(reply, 0, false, field);
  ASSERT_EQ(field[19], 'T');
  HardDriveSerialText result{};
  EXPECT_TRUE(OfferDriveSerial(field, result));
  EXPECT_EQ(result, HardDriveSerialText{});
}

// Where the rules would read or write past their buffers, nothing is read: the field buffer
// stays all zero. A text that fits is converted even when it ends at the reply's last byte.
struct BoundsCase {
  const char* name;
  std::vector<std::uint8_t> reply;
  std::uint32_t offset;
  std::string_view buffer;
};

std::vector<std::uint8_t> Repeated(std::string_view unit, std::size_t times, std::string_view tail = "") {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

class ConvertDescriptorTextBoundsTest : public testing::TestWithParam<BoundsCase> {};

TEST_P(ConvertDescriptorTextBoundsTest, ReadsNothingOutsideTheReply) {
  const auto& c = GetParam();
  FieldBuffer field{};
  ConvertDescriptorText(c.reply, c.offset, false, field);
  EXPECT_THAT(Used(field), ElementsAreArray(Bytes(c.buffer)));
}

std::string Chars(char c, std::size_t n) { return std::string(n, c); }
const std::string k999 = Chars('Q', 999);
const std::string k499 = Chars('A', 499);
const std::string kZ999 = Chars('Z', 999);

INSTANTIATE_TEST_SUITE_P(
    Bounds, ConvertDescriptorTextBoundsTest,
    testing::Values(
        BoundsCase{"OffsetAtEnd", Bytes("ABC"), 3, ""},
        BoundsCase{"OffsetPastEnd", Bytes("ABC"), 4, ""},
        BoundsCase{"OffsetFarPastEnd", Bytes("ABC"), 0xFFFFFFFF, ""},
        BoundsCase{"UnterminatedToTheEnd", Bytes("..XYZ"), 2, "XYZ"},
        BoundsCase{"UnterminatedHexToTheEnd", Bytes("..4142"), 2, "AB"},
        BoundsCase{"LongestCopiedText", Repeated("Q", 999), 0, k999},
        BoundsCase{"TextOf1000NotRead", Repeated("Q", 1000), 0, ""},
        BoundsCase{"TerminatedTextOf1000NotRead", Repeated("Q", 1000, "\0"sv), 0, ""},
        BoundsCase{"Hex998DigitsDecoded", Repeated("41", 499), 0, k499},
        BoundsCase{"Hex999DigitsDecoded", Repeated("41", 499, "4"), 0, k499},
        BoundsCase{"HexOf1000DigitsNotRead", Repeated("41", 500), 0, ""},
        BoundsCase{"WholeAreaWithoutZero", Repeated("Z", 10000), 9001, kZ999}),
    [](const auto& row) { return std::string(row.param.name); });

// The descriptor's serial: SerialNumberOffset at byte 24, signed, pointing into what the device
// reported; pairs swapped.
struct DescriptorCase {
  const char* name;
  std::vector<std::uint8_t> reply;
  std::string_view buffer;
};

std::vector<std::uint8_t> Descriptor(std::uint32_t serialOffset, std::string_view tail) {
  std::vector<std::uint8_t> d(40, 0);
  d[4] = 40;
  for (int i = 0; i < 4; ++i) d[24 + i] = static_cast<std::uint8_t>(serialOffset >> (8 * i));
  d.insert(d.end(), tail.begin(), tail.end());
  return d;
}

std::vector<std::uint8_t> WithVersion(std::uint8_t version, std::vector<std::uint8_t> d) {
  d[0] = version;
  return d;
}

class ConvertDescriptorSerialTest : public testing::TestWithParam<DescriptorCase> {};

TEST_P(ConvertDescriptorSerialTest, ConvertsTheSerialAtItsOffset) {
  const auto& c = GetParam();
  FieldBuffer field{};
  ConvertDescriptorSerial(c.reply, field);
  EXPECT_THAT(Used(field), ElementsAreArray(Bytes(c.buffer)));
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, ConvertDescriptorSerialTest,
    testing::Values(
        DescriptorCase{"HexSerialSwapped", Descriptor(40, "3157443130453336\0"sv), "W11DE063"},
        DescriptorCase{"TextSerialSwapped", Descriptor(40, "  WD-WMC1234567\0"sv), "DWW-CM214365\0" "5\0" "7"sv},
        // Wine's descriptor: 40 bytes, offset 0.
        DescriptorCase{"OffsetZero", Descriptor(0, ""), ""},
        // A real descriptor starts with its Version, 40, which is the printable '(': read from
        // offset 0 it would give a text, so 0 must be refused as an offset, not read.
        DescriptorCase{"OffsetZeroOverPrintableVersion", WithVersion(40, Descriptor(0, "WD123\0"sv)), ""},
        DescriptorCase{"OffsetNegative", Descriptor(0xFFFFFFF0, "ABCD\0"sv), ""},
        DescriptorCase{"OffsetHighBitSet", Descriptor(0x80000028, "ABCD\0"sv), ""},
        DescriptorCase{"OffsetPastReportedBytes", Descriptor(44, "ABCZ"), ""},
        DescriptorCase{"OffsetAtLastReportedByte", Descriptor(43, "ABCZ"), "\0Z"sv},
        DescriptorCase{"OffsetIntoTheDescriptorItself", Descriptor(4, ""), "\0("sv},
        // Too short to hold SerialNumberOffset: nothing is read.
        DescriptorCase{"ShorterThanTheOffsetField", std::vector<std::uint8_t>(27, 0x41), ""},
        DescriptorCase{"NothingReported", {}, ""}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orv
