// --diff: which members of two snapshot trees differ, and which exports' values differ with the
// members behind them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diff/member_diff.h"
#include "diff/snapshot_diff.h"
#include "snapshot_json.h"

namespace orv::probe {
namespace {

using testing::ElementsAreArray;

std::vector<std::string> Lines(const std::vector<MemberDifference>& differences) {
  std::vector<std::string> lines;
  for (const MemberDifference& d : differences) lines.push_back(MemberDifferenceText(d));
  return lines;
}

struct MemberCase {
  const char* name;
  const char* before;
  const char* after;
  std::vector<std::string> lines;
};

const MemberCase kMemberCases[] = {
    {"Equal", R"({"a": [1, 2], "b": {"c": "x"}})", R"({"a": [1, 2], "b": {"c": "x"}})", {}},
    {"ScalarChanged", R"({"userName": "alice"})", R"({"userName": "alicia"})", {R"(d.userName: "alice" -> "alicia")"}},
    {"MemberAdded", R"({})", R"({"display": null})", {"d.display: absent -> null"}},
    {"MemberRemoved", R"({"os": {"major": 10}})", R"({})", {R"(d.os: {"major":10} -> absent)"}},
    {"NestedMember", R"({"list": [{"type": 6, "address": "001A2B3C4D5E"}]})",
     R"({"list": [{"type": 6, "address": "001A2B3C4D5F"}]})", {R"(d.list[0].address: "001A2B3C4D5E" -> "001A2B3C4D5F")"}},
    {"ElementAdded", R"({"list": [1]})", R"({"list": [1, 2]})", {"d.list: 1 elements -> 2 elements", "d.list[1]: absent -> 2"}},
    {"ElementRemoved", R"({"list": [1, 2]})", R"({"list": [2]})",
     {"d.list: 2 elements -> 1 elements", "d.list[0]: 1 -> 2", "d.list[1]: 2 -> absent"}},
    {"Reordered", R"({"list": [{"a": 1}, {"a": 2}]})", R"({"list": [{"a": 2}, {"a": 1}]})",
     {R"(d.list: reordered: [{"a":1},{"a":2}] -> [{"a":2},{"a":1}])"}},
    {"KeyPathInBrackets", R"({"registry": {"SOFTWARE\\X Y": {"ProductId": "1"}}})",
     R"({"registry": {"SOFTWARE\\X Y": {"ProductId": "2"}}})", {R"(d.registry["SOFTWARE\X Y"].ProductId: "1" -> "2")"}},
};

class MemberDiffTest : public testing::TestWithParam<MemberCase> {};

TEST_P(MemberDiffTest, NamesEveryDifferingMember) {
  const Json before = Json::parse(GetParam().before);
  const Json after = Json::parse(GetParam().after);
  std::vector<MemberDifference> out;
  AppendMemberDifferences("d", &before, &after, out);
  EXPECT_THAT(Lines(out), ElementsAreArray(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(Cases, MemberDiffTest, testing::ValuesIn(kMemberCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MemberDiffTest, LongValuesAreShortened) {
  const Json before = std::string(1024, 'A');
  const Json after = std::string(1024, 'B');
  std::vector<MemberDifference> out;
  AppendMemberDifferences("identify", &before, &after, out);
  ASSERT_EQ(out.size(), 1u);
  const std::string text = MemberDifferenceText(out[0]);
  EXPECT_LT(text.size(), 280u);
  EXPECT_THAT(text, testing::EndsWith("(930 more characters)"));
}

// A reordered list is shown whole however long it is: which element moved is what the reader
// looks for, and a cut value hides it (an adapter list runs to a few hundred characters).
TEST(MemberDiffTest, AReorderedListIsShownWhole) {
  const Json before = Json::parse(R"([{"type": 6, "address": "001A2B3C4D5E", "description": "Intel(R) Ethernet Connection I219-LM"},
    {"type": 6, "address": "00155D010203", "description": "Hyper-V Virtual Ethernet Adapter"},
    {"type": 71, "address": "A4C3F0112233", "description": "Intel(R) Wi-Fi 6 AX201 160MHz"}])");
  Json after = before;
  std::swap(after[0], after[2]);
  std::vector<MemberDifference> out;
  AppendMemberDifferences("adapters.list", &before, &after, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(MemberDifferenceText(out[0]), "adapters.list: reordered: " + before.dump() + " -> " + after.dump());
}

struct MemberJsonCase {
  const char* name;
  const char* before;
  const char* after;
  const char* differences;  // the JSON array of MemberDifferenceJson, in order
};

const MemberJsonCase kMemberJsonCases[] = {
    {"StringStaysAString", R"({"userName": "alice"})", R"({"userName": "alicia"})",
     R"([{"member": "d.userName", "kind": "value", "a": "alice", "b": "alicia"}])"},
    {"NumberStaysANumber", R"({"os": {"major": 5}})", R"({"os": {"major": 10}})",
     R"([{"member": "d.os.major", "kind": "value", "a": 5, "b": 10}])"},
    {"AddedHasNoA", R"({})", R"({"display": null})", R"([{"member": "d.display", "kind": "value", "b": null}])"},
    {"RemovedHasNoB", R"({"os": {"major": 10}})", R"({})", R"([{"member": "d.os", "kind": "value", "a": {"major": 10}}])"},
    {"ReorderedKeepsBothArrays", R"({"list": [1, 2]})", R"({"list": [2, 1]})",
     R"([{"member": "d.list", "kind": "reordered", "a": [1, 2], "b": [2, 1]}])"},
    {"LengthAsCounts", R"({"list": [1]})", R"({"list": [1, 2]})",
     R"([{"member": "d.list", "kind": "length", "a": 1, "b": 2}, {"member": "d.list[1]", "kind": "value", "b": 2}])"},
};

class MemberDiffJsonTest : public testing::TestWithParam<MemberJsonCase> {};

TEST_P(MemberDiffJsonTest, KeepsValuesAsJsonValues) {
  const Json before = Json::parse(GetParam().before);
  const Json after = Json::parse(GetParam().after);
  std::vector<MemberDifference> out;
  AppendMemberDifferences("d", &before, &after, out);
  Json printed = Json::array();
  for (const MemberDifference& d : out) printed.push_back(MemberDifferenceJson(d));
  EXPECT_EQ(printed, Json::parse(GetParam().differences));
}

INSTANTIATE_TEST_SUITE_P(Cases, MemberDiffJsonTest, testing::ValuesIn(kMemberJsonCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The JSON form is for programs: a long value is given whole.
TEST(MemberDiffJsonTest, LongValuesAreWhole) {
  const Json before = std::string(1024, 'A');
  const Json after = std::string(1024, 'B');
  std::vector<MemberDifference> out;
  AppendMemberDifferences("identify", &before, &after, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(MemberDifferenceJson(out[0]).at("a"), before);
}

LoadedSnapshot Load(const std::string& json) {
  SnapshotLoadResult loaded = ParseSnapshot(json);
  EXPECT_TRUE(loaded.snapshot) << loaded.error;
  return {loaded.snapshot ? std::move(*loaded.snapshot) : Snapshot{}, JsonTree(Json::parse(json))};
}

std::vector<std::string> DifferingExports(const std::vector<ExportComparison>& comparisons) {
  std::vector<std::string> names;
  for (const ExportComparison& c : comparisons) {
    if (!c.equal) names.emplace_back(c.before.name);
  }
  return names;
}

const ExportComparison& Find(const std::vector<ExportComparison>& all, std::string_view name) {
  return *std::find_if(all.begin(), all.end(), [&](const ExportComparison& c) { return c.before.name == name; });
}

constexpr const char* kMachine = R"({"snapshot": 1, "os": {"major": 10, "minor": 0}, "userName": "alice",
  "computerName": "PC1",
  "registry": {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion": {"ProductId": "00330-80000-00000-AA123"}},
  "cpuid": {"00000000": ["00000001", "756E6547", "6C65746E", "49656E69"]}})";

TEST(SnapshotDiffTest, OneMachineTwiceIsEqualEverywhere) {
  const std::vector<ExportComparison> c = CompareSnapshots(Load(kMachine), Load(kMachine));
  EXPECT_TRUE(DifferingExports(c).empty());
}

TEST(SnapshotDiffTest, AChangedProductIdChangesOnlyTheWindowsValue) {
  std::string other = kMachine;
  other.replace(other.find("AA123"), 5, "AA124");
  const std::vector<ExportComparison> c = CompareSnapshots(Load(kMachine), Load(other));
  EXPECT_THAT(DifferingExports(c), ElementsAreArray({"GetBindingWindows"}));
  EXPECT_THAT(Lines(Find(c, "GetBindingWindows").members),
              ElementsAreArray({R"(registry["SOFTWARE\Microsoft\Windows NT\CurrentVersion"].ProductId: )"
                                R"("00330-80000-00000-AA123" -> "00330-80000-00000-AA124")"}));
  ASSERT_TRUE(Find(c, "GetBindingWindows").gatheredAfter);
  EXPECT_EQ(Find(c, "GetBindingWindows").gatheredAfter->at(22), '4');
}

TEST(SnapshotDiffTest, ARenamedUserChangesBothUserValuesAndNamesTheMember) {
  std::string other = kMachine;
  other.replace(other.find("alice"), 5, "alicia");
  const std::vector<ExportComparison> c = CompareSnapshots(Load(kMachine), Load(other));
  EXPECT_THAT(DifferingExports(c), ElementsAreArray({"GetBindingUserName", "GetDisplayUserName"}));
  EXPECT_THAT(Lines(Find(c, "GetBindingUserName").members), ElementsAreArray({R"(userName: "alice" -> "alicia")"}));
}

TEST(SnapshotDiffTest, AChangedVendorRegisterChangesTheProcessorButNotTheFlag) {
  std::string other = kMachine;
  other.replace(other.find("756E6547"), 8, "756E6548");
  const std::vector<ExportComparison> c = CompareSnapshots(Load(kMachine), Load(other));
  EXPECT_THAT(DifferingExports(c), ElementsAreArray({"GetBindingProcessor"}));
  EXPECT_THAT(Lines(Find(c, "GetBindingProcessor").members),
              ElementsAreArray({R"(cpuid.00000000[1]: "756E6547" -> "756E6548")"}));
}

TEST(SnapshotDiffTest, AChangedBoardSerialNamesThePropertyOfItsObject) {
  const std::string board = R"({"snapshot": 1, "wmi": {"classes": {"Win32_BaseBoard": {"objects": [
    {"Product": "P1"}, {"Product": "P2", "SerialNumber": "S-1"}]}}}})";
  std::string other = board;
  other.replace(other.find("S-1"), 3, "S-2");
  const std::vector<ExportComparison> c = CompareSnapshots(Load(board), Load(other));
  EXPECT_THAT(DifferingExports(c), ElementsAreArray({"GetBindingMotherBoard"}));
  EXPECT_THAT(Lines(Find(c, "GetBindingMotherBoard").members),
              ElementsAreArray({R"(wmi.classes.Win32_BaseBoard.objects[1].SerialNumber: "S-1" -> "S-2")"}));
}

TEST(SnapshotDiffTest, AnExportRecordedInOnlyOneSnapshotDiffers) {
  const std::string recordedNames = R"({"snapshot": 1, "recorded": ["userName", "computerName"], "userName": "alice",
    "computerName": "PC1"})";
  const std::vector<ExportComparison> c = CompareSnapshots(Load(kMachine), Load(recordedNames));
  EXPECT_FALSE(Find(c, "GetBindingWindows").equal);
  EXPECT_TRUE(Find(c, "GetBindingUserName").equal);
  EXPECT_TRUE(Find(c, "GetDisplayComputerName").equal);
}

}  // namespace
}  // namespace orv::probe
