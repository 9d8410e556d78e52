// The gathered text in the ANSI code page: the conversion tables of replay, which must convert
// as Windows does, and the N-byte area that cuts a text needing more bytes than code units.
// Expected bytes come from Microsoft's published best-fit table for 1252, the code charts of
// 932, 936 and 1251, and RFC 3629; what a full area holds was measured under Wine.

#include "sources/wmi/ansi_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/emulated/ansi_conversion_emulated.h"
#include "platform/emulated/code_page_conversion.h"
#include "platform/emulated/code_page_tables.h"

namespace orv {
namespace {

using ::testing::ElementsAreArray;

const CodePageTable& TableOf(std::uint32_t codePage) {
  const CodePageTable* table = FindCodePageTable(codePage);
  if (table == nullptr) throw std::logic_error("no table for code page " + std::to_string(codePage));
  return *table;
}

struct UnitCase {
  const char* name;
  char16_t unit;
  std::uint8_t byte;
};
void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

class CodePage1252Test : public ::testing::TestWithParam<UnitCase> {};

TEST_P(CodePage1252Test, ConvertsOneCodeUnitToOneByte) {
  const char16_t text[] = {GetParam().unit, u'\0'};
  std::vector<std::uint8_t> out(4, 0xEE);
  EXPECT_EQ(ConvertToCodePage(TableOf(1252), text, out), 2u);
  EXPECT_THAT(out, ElementsAreArray({GetParam().byte, std::uint8_t{0x00}, std::uint8_t{0xEE}, std::uint8_t{0xEE}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodePage1252Test,
    ::testing::Values(UnitCase{"Ascii", 0x0041, 0x41}, UnitCase{"LatinSmallEAcute", 0x00E9, 0xE9},
                      UnitCase{"NoBreakSpace", 0x00A0, 0xA0}, UnitCase{"EuroSign", 0x20AC, 0x80},
                      UnitCase{"LigatureOe", 0x0152, 0x8C}, UnitCase{"YDiaeresis", 0x0178, 0x9F},
                      UnitCase{"TradeMark", 0x2122, 0x99}, UnitCase{"LeftDoubleQuote", 0x201C, 0x93},
                      // The five bytes 1252 leaves undefined map to themselves; U+0080 has no byte.
                      UnitCase{"UndefinedByte81", 0x0081, 0x81}, UnitCase{"C1Control80", 0x0080, 0x3F},
                      // Best fit: letters lose their marks, fullwidth forms become ASCII.
                      UnitCase{"BestFitAWithMacron", 0x0100, 0x41}, UnitCase{"BestFitDotlessI", 0x0131, 0x69},
                      UnitCase{"BestFitLWithStroke", 0x0141, 0x4C}, UnitCase{"BestFitFullwidthA", 0xFF21, 0x41},
                      UnitCase{"BestFitInfinityIsEight", 0x221E, 0x38}, UnitCase{"BestFitIdeographicSpace", 0x3000, 0x20},
                      // Not in the table: the default character.
                      UnitCase{"UnmappedCjk", 0x4E00, 0x3F}, UnitCase{"UnmappedNotEqual", 0x2260, 0x3F},
                      UnitCase{"UnmappedReplacementCharacter", 0xFFFD, 0x3F},
                      UnitCase{"LoneHighSurrogate", 0xD800, 0x3F}, UnitCase{"LoneLowSurrogate", 0xDC00, 0x3F}),
    [](const auto& p) { return std::string(p.param.name); });

struct TextCase {
  const char* name;
  std::u16string text;
  Bytes bytes;  // the conversion with room to spare, terminating zero included
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class Utf8Test : public ::testing::TestWithParam<TextCase> {};

TEST_P(Utf8Test, EncodesAndReplacesLoneSurrogates) {
  std::vector<std::uint8_t> out(32, 0xEE);
  EXPECT_EQ(ConvertToUtf8(GetParam().text.c_str(), out), GetParam().bytes.size());
  EXPECT_THAT(std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(GetParam().bytes.size())),
              ElementsAreArray(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Test,
    ::testing::Values(TextCase{"AsciiAndTwoAndThreeBytes", u"A\u00E9\u4E2D", {0x41, 0xC3, 0xA9, 0xE4, 0xB8, 0xAD, 0x00}},
                      TextCase{"SurrogatePair", u"\U0001F600", {0xF0, 0x9F, 0x98, 0x80, 0x00}},
                      TextCase{"LoneHigh", std::u16string{0xD800, u'x'}, {0xEF, 0xBF, 0xBD, 0x78, 0x00}},
                      TextCase{"LoneLow", std::u16string{0xDC00}, {0xEF, 0xBF, 0xBD, 0x00}},
                      TextCase{"HighAtTheEnd", std::u16string{u'x', 0xDBFF}, {0x78, 0xEF, 0xBF, 0xBD, 0x00}},
                      TextCase{"PairTheWrongWayRound", std::u16string{0xDE00, 0xD83D},
                               {0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD, 0x00}}),
    [](const auto& p) { return std::string(p.param.name); });

// An area too small for the next whole character stops there: what fit is written, nothing of
// the character that did not, and the bytes beyond are not touched.
TEST(ConversionAreaTest, StopsBeforeTheFirstCharacterThatDoesNotFit) {
  std::vector<std::uint8_t> out(6, 0xEE);
  EXPECT_EQ(ConvertToUtf8(u"ab\u4E2D", std::span(out).first(4)), 0u);
  EXPECT_THAT(out, ElementsAreArray({0x61, 0x62, 0xEE, 0xEE, 0xEE, 0xEE}));
  std::vector<std::uint8_t> narrow(4, 0xEE);
  EXPECT_EQ(ConvertToCodePage(TableOf(1252), u"abc", std::span(narrow).first(3)), 0u);
  EXPECT_THAT(narrow, ElementsAreArray({0x61, 0x62, 0x63, 0xEE}));
  // A double-byte character is written whole or not at all (measured under Wine).
  std::vector<std::uint8_t> japanese(7, 0xEE);
  EXPECT_EQ(ConvertToCodePage(TableOf(932), u"A\u3042\u3044\u3046", std::span(japanese).first(5)), 0u);
  EXPECT_THAT(japanese, ElementsAreArray({0x41, 0x82, 0xA0, 0x82, 0xA2, 0xEE, 0xEE}));
}

// The other direction, for the hosts' decoding: a lead byte alone at the end, or before a zero
// byte, and a pair that is no character are the Unicode default character (U+30FB KATAKANA
// MIDDLE DOT in 932, '?' in 936); a byte the code page leaves unassigned comes back in the
// private use area, as MultiByteToWideChar gives it.
struct DecodeCase {
  const char* name;
  std::uint32_t codePage;
  Bytes bytes;
  std::u16string text;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeCodePageTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCodePageTest, DecodesAsMultiByteToWideChar) {
  EXPECT_EQ(DecodeCodePage(TableOf(GetParam().codePage), GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeCodePageTest,
    ::testing::Values(DecodeCase{"Cp932Hiragana", 932, {0x41, 0x82, 0xA0, 0x82, 0xA2}, u"A\u3042\u3044"},
                      DecodeCase{"Cp932HalfwidthKatakana", 932, {0xB1}, u"\uFF71"},
                      DecodeCase{"Cp932LeadByteAtTheEnd", 932, {0x41, 0x82}, u"A\u30FB"},
                      DecodeCase{"Cp932LeadByteBeforeZero", 932, {0x82, 0x00, 0x41}, std::u16string{0x30FB, 0, u'A'}},
                      DecodeCase{"Cp932PairThatIsNoCharacter", 932, {0x82, 0x20, 0x41}, u"\u30FBA"},
                      DecodeCase{"Cp932UnassignedByte", 932, {0xA0}, u"\uF8F0"},
                      DecodeCase{"Cp936Zhong", 936, {0xD6, 0xD0}, u"\u4E2D"},
                      DecodeCase{"Cp936PairThatIsNoCharacter", 936, {0x81, 0x30}, u"?"},
                      DecodeCase{"Cp1251Cyrillic", 1251, {0xCF, 0xF0, 0xE8}, u"\u041F\u0440\u0438"},
                      DecodeCase{"Cp1252UnassignedByteIsItsControl", 1252, {0x81}, u"\u0081"}),
    [](const auto& p) { return std::string(p.param.name); });

// ToAnsiText gives the conversion an area of N bytes for N code units.
struct AnsiTextCase {
  const char* name;
  std::uint32_t codePage;
  std::u16string gathered;
  Bytes bytes;
};
void PrintTo(const AnsiTextCase& c, std::ostream* os) { *os << c.name; }

class ToAnsiTextTest : public ::testing::TestWithParam<AnsiTextCase> {};

TEST_P(ToAnsiTextTest, ConvertsIntoNBytes) {
  Snapshot machine;
  machine.ansiCodePage = GetParam().codePage;
  const EmulatedAnsiConversion ansi(machine);
  EXPECT_THAT(ToAnsiText(ansi, GetParam().gathered), ElementsAreArray(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToAnsiTextTest,
    ::testing::Values(
        AnsiTextCase{"Empty", 1252, u"", {}},
        // One byte per code unit: exactly N bytes, no terminating zero, best fit and default
        // characters included; a pair is two units and so two default characters.
        AnsiTextCase{"Cp1252Whole", 1252, u"Caf\u00E9 \u20AC\uFF21\u221E\u4E00", {0x43, 0x61, 0x66, 0xE9, 0x20, 0x80, 0x41, 0x38, 0x3F}},
        AnsiTextCase{"Cp1252SurrogatePair", 1252, u"x\U0001F600", {0x78, 0x3F, 0x3F}},
        AnsiTextCase{"Cp1251Whole", 1251, u"\u041F\u0440\u0438", {0xCF, 0xF0, 0xE8}},
        // 10 units, two of them double-byte in 936: 12 bytes needed, cut at 10 on a whole character.
        AnsiTextCase{"Cp936TenUnitsTwoWide", 936, u"ABCDEFGH\u4E2D\u4E2D", {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0xD6, 0xD0}},
        // 4 units needing 7 bytes: the third double-byte character would pass byte 4.
        AnsiTextCase{"Cp932CutBeforeACharacterThatPassesN", 932, u"A\u3042\u3044\u3046", {0x41, 0x82, 0xA0}},
        AnsiTextCase{"Cp932Ascii", 932, u"Base Board", {0x42, 0x61, 0x73, 0x65, 0x20, 0x42, 0x6F, 0x61, 0x72, 0x64}},
        AnsiTextCase{"Utf8Ascii", 65001, u"Base Board", {0x42, 0x61, 0x73, 0x65, 0x20, 0x42, 0x6F, 0x61, 0x72, 0x64}},
        // 3 units needing 6 bytes: cut at 3 bytes on a whole character.
        AnsiTextCase{"Utf8CutAtN", 65001, u"A\u00E9\u4E2D", {0x41, 0xC3, 0xA9}},
        // 10 units, two of them needing 3 bytes each: 14 bytes needed, the cut falls at 8.
        AnsiTextCase{"Utf8TenUnitsTwoWide", 65001, u"ABCDEFGH\u4E2D\u4E2D", {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48}},
        AnsiTextCase{"Utf8PairAloneDoesNotFit", 65001, u"\U0001F600", {}},
        AnsiTextCase{"Utf8LoneSurrogateReplaced", 65001, std::u16string{0xD800, u'x', u'y', u'z'}, {0xEF, 0xBF, 0xBD, 0x78}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv
