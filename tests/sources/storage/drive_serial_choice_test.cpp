// Which candidate becomes the collection's result: the first that passes the test of bytes 0 and
// 19, copied byte for byte; a result once set is never replaced.

#include "sources/storage/drive_serial_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace orv {
namespace {

using namespace std::string_view_literals;

FieldBuffer Field(std::string_view bytes) {
  FieldBuffer field{};
  std::copy(bytes.begin(), bytes.end(), field.begin());
  return field;
}

std::string Text(const HardDriveSerialText& result) { return reinterpret_cast<const char*>(result.data()); }

struct OfferSequenceCase {
  const char* name;
  std::vector<std::string_view> candidates;  // offered in this order
  std::vector<bool> taken;
  std::string_view result;
};

class OfferDriveSerialTest : public testing::TestWithParam<OfferSequenceCase> {};

TEST_P(OfferDriveSerialTest, TheFirstThatPassesIsTheResult) {
  const auto& c = GetParam();
  HardDriveSerialText result{};
  std::vector<bool> taken;
  for (const auto candidate : c.candidates) taken.push_back(OfferDriveSerial(Field(candidate), result));
  EXPECT_EQ(taken, c.taken);
  EXPECT_EQ(Text(result), c.result);
  EXPECT_EQ(result.back(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Offers, OfferDriveSerialTest,
    testing::Values(
        OfferSequenceCase{"FirstCharacterALetter", {"A"}, {true}, "A"},
        OfferSequenceCase{"FirstCharacterADigit", {"7-"}, {true}, "7-"},
        OfferSequenceCase{"NeitherLetterNorDigit", {"-A"}, {false}, ""},
        // Byte 19 counts wherever it stands, behind the zero too.
        OfferSequenceCase{"Byte19BehindTheZero", {" x\0................z"sv}, {true}, " x"},
        OfferSequenceCase{"Byte19Punctuation", {" x\0.................!"sv}, {false}, ""},
        // Taken with an empty text: the result stays empty and the next can be taken.
        OfferSequenceCase{"EmptyTextTakenThenNext", {"\0..................9"sv, "B2"}, {true, true}, "B2"},
        OfferSequenceCase{"TwoThatPass", {"FIRST", "SECOND"}, {true, false}, "FIRST"},
        OfferSequenceCase{"BothRefused", {" .", "  lead"}, {false, false}, ""},
        OfferSequenceCase{"LeadingSpacesKept", {"  lead             1"sv}, {true}, "  lead             1"},
        // 0x80 and above are no letters, whatever the host's locale.
        OfferSequenceCase{"HighByteNoLetter", {"\xC9" "cole"sv}, {false}, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(OfferDriveSerialTest, TheLongestTextFillsTheResultAndKeepsByte1023Zero) {
  FieldBuffer field{};
  std::fill_n(field.begin(), 999, 'S');
  HardDriveSerialText result{};
  ASSERT_TRUE(OfferDriveSerial(field, result));
  EXPECT_EQ(Text(result), std::string(999, 'S'));
  EXPECT_TRUE(std::all_of(result.begin() + 999, result.end(), [](std::uint8_t b) { return b == 0; }));
}

// No zero within the candidate: the copy ends with the candidate and the result still ends in 0.
TEST(OfferDriveSerialTest, ACandidateWithoutZeroIsCopiedNoFurtherThanItsEnd) {
  FieldBuffer field{};
  field.fill('U');
  HardDriveSerialText result{};
  ASSERT_TRUE(OfferDriveSerial(field, result));
  EXPECT_EQ(Text(result).size(), field.size());
  EXPECT_EQ(result.back(), 0);
}

}  // namespace
}  // namespace orv
