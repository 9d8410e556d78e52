// The serial number field of identify data, as drives return it, to the text that is chosen: the
// byte order of ATA text, which whitespace is cut and which is kept, and the test of characters
// 0 and 19.

#include "sources/storage/identify_serial.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "sources/storage/drive_serial_choice.h"
#include "support/identify_data.h"

namespace orv {
namespace {

using namespace std::string_view_literals;

struct SerialFieldCase {
  const char* name;
  std::string_view field;  // the 20 characters in reading order
  bool taken;
  std::string_view text;  // the result's text afterwards
};

class DecodeIdentifySerialTest : public testing::TestWithParam<SerialFieldCase> {};

TEST_P(DecodeIdentifySerialTest, TakesTheFieldsTextAsTheRulesCutIt) {
  const auto& c = GetParam();
  ASSERT_EQ(c.field.size(), 20u);
  const auto data = test::IdentifyData(c.field);
  const IdentifyWords words = IdentifyWordsFrom(std::span<const std::uint8_t, 512>(data.data(), 512));
  HardDriveSerialText offered{};
  EXPECT_EQ(OfferDriveSerial(BuildIdentifyCandidate(words), offered), c.taken);

  HardDriveSerialText result{};
  DecodeIdentifySerial(words, result);
  EXPECT_EQ(result, offered);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(result.data())), c.text);
  // Whatever is taken, the area behind the text stays zero.
  for (std::size_t i = c.text.size(); i < result.size(); ++i) ASSERT_EQ(result[i], 0) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DecodeIdentifySerialTest,
    testing::Values(
        SerialFieldCase{"TrailingSpacesCut", "XY-ZQ12345678       ", true, "XY-ZQ12345678"},
        // Character 19 is a digit, so the leading spaces stay in the text.
        SerialFieldCase{"LeadingSpacesKept", "      S1ABCDEFGH1234", true, "      S1ABCDEFGH1234"},
        SerialFieldCase{"InnerSpacesKept", "AB  CD              ", true, "AB  CD"},
        SerialFieldCase{"Character19ALetter", "#ABCDEFGHIJKLMNOPQRS", true, "#ABCDEFGHIJKLMNOPQRS"},
        SerialFieldCase{"NeitherEndALetterOrDigit", "  _abc              ", false, ""},
        // Character 0 is never cut, so it stays a space; nothing is taken.
        SerialFieldCase{"AllSpaces", "                    ", false, ""},
        // Taken because character 19 is a letter, but the text is empty: a later drive can
        // still set the result.
        SerialFieldCase{"ZeroFirstLetterLast", "\0A                 A"sv, true, ""},
        // Tab, line feed, vertical tab, form feed and carriage return are whitespace too.
        SerialFieldCase{"ControlWhitespaceCut", "W1\t\n\v\f\r             ", true, "W1"},
        // 0xA0 is a space in some code pages, but in no class here; it ends the cut.
        SerialFieldCase{"HighByteNotWhitespace", "ABC\xA0                "sv, true, "ABC\xA0"},
        // A zero byte stops the cut and ends the text; character 19 was cut to 0.
        SerialFieldCase{"ZeroInsideEndsText", "AB\0CD               "sv, true, "AB"},
        // Control bytes and punctuation pass unchanged.
        SerialFieldCase{"ControlBytesKept", "a\x01-\x7F.\x80" "1234567890123 "sv, true, "a\x01-\x7F.\x80" "1234567890123"},
        // The last character is digit 9, the first a space: the spaces before it stay.
        SerialFieldCase{"OnlyCharacter19", "                   9", true, "                   9"},
        // Character 19 is whitespace and is cut; character 0 is a letter.
        SerialFieldCase{"FullWidthCutAtEnd", "0123456789ABCDEFGHI ", true, "0123456789ABCDEFGHI"}),
    [](const auto& row) { return std::string(row.param.name); });

// The words of identify data are little-endian; the serial's characters come high byte first.
TEST(IdentifyWordsFromTest, WordsAreLittleEndianAndTextHighByteFirst) {
  std::array<std::uint8_t, 512> data{};
  data[20] = 0x31;  // word 10, low byte: character 1
  data[21] = 0x30;  // word 10, high byte: character 0
  data[510] = 0x34;
  data[511] = 0x12;
  const IdentifyWords words = IdentifyWordsFrom(data);
  EXPECT_EQ(words[10], 0x3031);
  EXPECT_EQ(words[255], 0x1234);
  const IdentifyCandidate candidate = BuildIdentifyCandidate(words);
  EXPECT_EQ(candidate[0], 0x30);
  EXPECT_EQ(candidate[1], 0x31);
  EXPECT_EQ(candidate[20], 0);
}

}  // namespace
}  // namespace orv
