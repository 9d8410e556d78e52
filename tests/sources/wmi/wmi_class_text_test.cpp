// The board and firmware sources over fixture machines: which properties are read, in which
// order, what a value contributes, and the bytes that result.

#include "sources/wmi/wmi_class_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/journaled_wmi_query.h"
#include "platform/emulated/ansi_conversion_emulated.h"
#include "platform/emulated/wmi_query_emulated.h"

namespace orv {
namespace {

using ::testing::ElementsAreArray;

SnapshotWmiProperty Text(std::string name, std::u16string text) {
  return {std::move(name), WmiValueKind::Text, std::move(text)};
}
SnapshotWmiProperty Null(std::string name) { return {std::move(name), WmiValueKind::Null, {}}; }
SnapshotWmiProperty Other(std::string name) { return {std::move(name), WmiValueKind::Other, {}}; }

Bytes Ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Every listed property with a value of its own letter, listed in reverse: the bytes follow the
// list, not the order an object keeps its properties in.
SnapshotWmiObject Lettered(std::span<const char16_t* const> list) {
  SnapshotWmiObject object;
  for (std::size_t i = list.size(); i-- > 0;) {
    std::string name;
    for (const char16_t* c = list[i]; *c != 0; ++c) name += static_cast<char>(*c);
    object.properties.push_back(Text(name, std::u16string(1, static_cast<char16_t>(u'a' + i))));
  }
  return object;
}

struct ClassTextCase {
  const char* name;
  bool board;  // Win32_BaseBoard with its list, else Win32_BIOS with its list
  std::vector<SnapshotWmiObject> objects;
  Bytes bytes;
};
void PrintTo(const ClassTextCase& c, std::ostream* os) { *os << c.name; }

std::vector<ClassTextCase> ClassTextCases() {
  const SnapshotWmiObject example = {{Text("Caption", u"Base Board"), Text("Manufacturer", u"M1"),
                                      Text("Product", u"P2"), Text("Status", u"OK"), Null("SerialNumber")}};
  return {
      {"OneBoardFourValues", true, {example}, Ascii("Base BoardM1P2OK")},
      {"BoardListOrder", true, {Lettered(kBaseBoardPropertyList)}, Ascii("abcdefghijklmnop")},
      {"BiosListOrder", false, {Lettered(kBiosPropertyList)}, Ascii("abcdefghijkl")},
      // Nothing between values, so the split between two values leaves no trace.
      {"JoinedABThenC", true, {{{Text("Caption", u"AB"), Text("Description", u"C")}}}, Ascii("ABC")},
      {"JoinedAThenBC", true, {{{Text("Caption", u"A"), Text("Description", u"BC")}}}, Ascii("ABC")},
      {"NullLikeEmpty", true, {{{Null("Caption"), Text("Model", u"X")}}}, Ascii("X")},
      {"EmptyLikeNull", true, {{{Text("Caption", u""), Text("Model", u"X")}}}, Ascii("X")},
      {"EmbeddedNulEndsTheValue", true, {{{Text("Caption", std::u16string(u"AB\0CD", 5)), Text("Model", u"X")}}},
       Ascii("ABX")},
      {"LeadingNulGivesNothing", true, {{{Text("Caption", std::u16string(u"\0CD", 3)), Text("Model", u"X")}}},
       Ascii("X")},
      // The second object's values follow the first's directly.
      {"TwoObjects", true,
       {{{Text("Product", u"P1"), Text("SerialNumber", u"S1")}}, {{Text("Caption", u"C2"), Text("Version", u"V2")}}},
       Ascii("P1S1C2V2")},
      {"AllNull", true, {{{Null("Caption"), Null("Manufacturer"), Null("Version")}}}, {}},
      {"NoObject", true, {}, {}},
      // Values of other types and properties Get cannot read contribute nothing; so do
      // properties outside the list.
      {"OtherTypesAndMissingProperties", true,
       {{{Other("Caption"), Text("Model", u"M"), Other("SerialNumber"), Text("PoweredOn", u"TRUE"),
          Text("Weight", u"3")}}},
       Ascii("M")},
      {"SkuAndTagAreBoardProperties", true,
       {{{Text("Tag", u"T"), Text("SKU", u"K"), Text("SlotLayout", u"L"), Text("SerialNumber", u"S")}}},
       Ascii("SKLT")},
      {"StatusIsNotAFirmwareProperty", false, {{{Text("Status", u"OK"), Text("Name", u"N")}}}, Ascii("N")},
      {"NamesMatchWithoutRegardToCase", false, {{{Text("MANUFACTURER", u"A"), Text("version", u"1")}}},
       Ascii("A1")},
  };
}

class ReadWmiClassTextTest : public ::testing::TestWithParam<ClassTextCase> {};

TEST_P(ReadWmiClassTextTest, GathersTheListedTextsInListOrder) {
  const ClassTextCase& c = GetParam();
  Snapshot machine;
  machine.wmi.classes = {{c.board ? "Win32_BaseBoard" : "Win32_BIOS", false, std::nullopt, c.objects}};
  const EmulatedWmiQuery wmi(machine);
  const EmulatedAnsiConversion ansi(machine);
  const SourceBytes bytes = c.board ? CollectBaseBoardProperties(wmi, ansi) : CollectBiosProperties(wmi, ansi);
  EXPECT_THAT(bytes, ElementsAreArray(c.bytes));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadWmiClassTextTest, ::testing::ValuesIn(ClassTextCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// Each source asks its own class, and every listed property of every object in list order.
TEST(ReadWmiClassTextTest, AsksEachListedPropertyOfEachObjectInOrder) {
  Snapshot machine;
  machine.wmi.classes = {{"Win32_BIOS", false, std::nullopt, {{}, {}}}};
  const EmulatedWmiQuery emulated(machine);
  const EmulatedAnsiConversion ansi(machine);
  test::JournaledWmiQuery wmi(emulated);
  static_cast<void>(CollectBiosProperties(wmi, ansi));
  std::vector<std::string> asked;
  for (const std::string& entry : wmi.journal) {
    if (entry.rfind("ReadProperty ", 0) == 0) asked.push_back(entry.substr(13));
    if (entry.rfind("MakeString SELECT", 0) == 0) {
      EXPECT_EQ(entry, "MakeString SELECT * FROM Win32_BIOS");
    }
  }
  const std::vector<std::string> list = {"BuildNumber",  "Caption",       "CodeSet",      "Description",
                                         "IdentificationCode", "LanguageEdition", "Manufacturer", "Name",
                                         "OtherTargetOS", "SerialNumber", "SoftwareElementID", "Version"};
  std::vector<std::string> twice = list;
  twice.insert(twice.end(), list.begin(), list.end());
  EXPECT_THAT(asked, ElementsAreArray(twice));
}

struct FailureCase {
  const char* name;
  SnapshotWmi wmi;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ReadWmiClassTextFailureTest : public ::testing::TestWithParam<FailureCase> {};

// A failed run gives no bytes and no success, whatever the objects would have held.
TEST_P(ReadWmiClassTextFailureTest, GivesNothing) {
  Snapshot machine;
  machine.wmi = GetParam().wmi;
  const EmulatedWmiQuery wmi(machine);
  const EmulatedAnsiConversion ansi(machine);
  const WmiClassText read = ReadWmiClassText(wmi, ansi, kBaseBoardQuery, kBaseBoardPropertyList);
  EXPECT_FALSE(read.succeeded);
  EXPECT_TRUE(read.text.empty());
}

SnapshotWmi WithBoard(bool com, bool connect, bool blanket, bool queryFails) {
  return {com, connect, blanket, {{"Win32_BaseBoard", queryFails, std::nullopt, {{{Text("Product", u"P")}}}}}};
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadWmiClassTextFailureTest,
                         ::testing::Values(FailureCase{"NoCom", WithBoard(false, true, true, false)},
                                           FailureCase{"NoConnection", WithBoard(true, false, true, false)},
                                           FailureCase{"NoBlanket", WithBoard(true, true, false, false)},
                                           FailureCase{"QueryFails", WithBoard(true, true, true, true)}),
                         [](const auto& p) { return std::string(p.param.name); });

// The success flag tells an empty text from a failed query, which the bytes alone cannot.
TEST(ReadWmiClassTextTest, AnEmptyTextStillSucceeds) {
  Snapshot machine;
  const EmulatedWmiQuery wmi(machine);
  const EmulatedAnsiConversion ansi(machine);
  const WmiClassText read = ReadWmiClassText(wmi, ansi, kBiosQuery, kBiosPropertyList);
  EXPECT_TRUE(read.succeeded);
  EXPECT_TRUE(read.text.empty());
}

}  // namespace
}  // namespace orv
