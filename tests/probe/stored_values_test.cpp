// Stored binding values: the shared table of comparison cases (reference/comparison/cases.json)
// read by the C++ side: the strict parser's exact messages, the round trip of every accepted
// text, the states against each case's replayed machine, and the policies.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "json_document.h"
#include "match_output.h"
#include "replay.h"
#include "snapshot_json.h"
#include "stored/comparison.h"
#include "stored/match_policy.h"
#include "stored/stored_text.h"

namespace orv::probe {
namespace {

using stored::ComponentState;
using stored::ComponentStates;
using stored::kBindingExportNames;

const std::filesystem::path kTableDir = ORV_REFERENCE_COMPARISON_DIR;

const Json& Table() {
  static const Json table = [] {
    std::ifstream file(kTableDir / "cases.json", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return Json::parse(text.str());
  }();
  return table;
}

std::vector<Json> Rows(const char* member) {
  const Json& rows = Table().at(member);
  return std::vector<Json>(rows.begin(), rows.end());
}

std::string RowName(const testing::TestParamInfo<Json>& info) {
  std::string name = info.param.contains("name") ? info.param.at("name").get<std::string>() : "row" + std::to_string(info.index);
  for (char& c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
  }
  return name;
}

ComponentStates StatesOf(const Json& row) {
  ComponentStates states{};
  const Json& named = row.at("states");
  EXPECT_EQ(named.size(), kBindingExportNames.size());
  for (std::size_t i = 0; i < kBindingExportNames.size(); ++i) {
    const std::string name = named.at(std::string(kBindingExportNames[i])).get<std::string>();
    bool known = false;
    for (const ComponentState s : {ComponentState::Equal, ComponentState::Changed, ComponentState::Gone,
                                   ComponentState::New, ComponentState::None}) {
      if (stored::ComponentStateName(s) == name) {
        states[i] = s;
        known = true;
      }
    }
    EXPECT_TRUE(known) << name;
  }
  return states;
}

std::vector<std::string_view> Required(const Json& policy) {
  std::vector<std::string_view> names;
  for (const Json& n : policy.at("required")) names.push_back(n.get_ref<const std::string&>());
  return names;
}

class AcceptedCaseTest : public testing::TestWithParam<Json> {};

TEST_P(AcceptedCaseTest, FormatsBackToTheSameBytes) {
  const std::string text = GetParam().at("stored").get<std::string>();
  const stored::StoredTextParse parsed = stored::ParseStoredText(text);
  ASSERT_TRUE(parsed.values) << parsed.error;
  EXPECT_EQ(stored::FormatStoredText(*parsed.values), text);
}

TEST_P(AcceptedCaseTest, GivesTheStatesAgainstItsMachine) {
  const stored::StoredTextParse parsed = stored::ParseStoredText(GetParam().at("stored").get<std::string>());
  ASSERT_TRUE(parsed.values) << parsed.error;
  const SnapshotLoadResult loaded = LoadSnapshotFile((kTableDir / GetParam().at("snapshot").get<std::string>()).string());
  ASSERT_TRUE(loaded.snapshot) << loaded.error;
  const CurrentValues current = BindingValuesOf(ReplaySnapshot(*loaded.snapshot));
  ASSERT_TRUE(current.values) << current.error;
  EXPECT_EQ(stored::CompareBindingValues(*parsed.values, *current.values), StatesOf(GetParam()));
}

TEST_P(AcceptedCaseTest, PoliciesDecideAsTheTableSays) {
  const ComponentStates states = StatesOf(GetParam());
  for (const Json& p : GetParam().at("policies")) {
    SCOPED_TRACE(p.dump());
    const stored::MatchPolicyMade made = stored::MatchPolicy::Make(p.at("minimumEqual").get<std::int64_t>(), Required(p));
    ASSERT_TRUE(made.policy) << made.error;
    EXPECT_EQ(made.policy->SatisfiedBy(states), p.at("satisfied").get<bool>());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, AcceptedCaseTest, testing::ValuesIn(Rows("accepted")), RowName);

class RejectedTextTest : public testing::TestWithParam<Json> {};

// The table's texts are JSON strings; their bytes are the UTF-8 form, which nlohmann keeps.
TEST_P(RejectedTextTest, NamesTheFirstProblem) {
  const stored::StoredTextParse parsed = stored::ParseStoredText(GetParam().at("text").get<std::string>());
  EXPECT_FALSE(parsed.values);
  EXPECT_EQ(parsed.error, GetParam().at("message").get<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Table, RejectedTextTest, testing::ValuesIn(Rows("rejected")), RowName);

class InvalidPolicyTest : public testing::TestWithParam<Json> {};

TEST_P(InvalidPolicyTest, IsRefusedWithItsMessage) {
  const stored::MatchPolicyMade made = stored::MatchPolicy::Make(GetParam().at("minimumEqual").get<std::int64_t>(), Required(GetParam()));
  EXPECT_FALSE(made.policy);
  EXPECT_EQ(made.error, GetParam().at("message").get<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidPolicyTest, testing::ValuesIn(Rows("invalidPolicies")), RowName);

// The table's texts come from a JSON string; a NUL inside the C++ text, which a C string would
// end at, must reach the parser as a byte like any other.
TEST(StoredTextBytesTest, NulInsideTheTextIsSeen) {
  const std::string text("orv-binding-values 1\0\n", 22);
  EXPECT_EQ(stored::ParseStoredText(text).error, "line 1: byte 0x00 is not allowed (printable ASCII and LF only)");
}

// A byte above 0x7F reaches the check as itself, not as a negative char.
TEST(StoredTextBytesTest, HighByteIsNamedInUpperCaseHex) {
  EXPECT_EQ(stored::ParseStoredText("orv-binding-values 1\n\xFF\n").error,
            "line 2: byte 0xFF is not allowed (printable ASCII and LF only)");
}

}  // namespace
}  // namespace orv::probe
