// --explain: the calls each source makes, in order, with their answers, as the tracing platform
// writes them; the bytes gathered; and values that are exactly the replayed ones.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "explain/call_runs.h"
#include "explain/explain.h"
#include "platform/emulated/emulated_platform.h"
#include "replay.h"
#include "snapshot_json.h"
#include "support/hex.h"

namespace orv::probe {
namespace {

using testing::ElementsAreArray;

Snapshot Parse(const std::string& json) {
  SnapshotLoadResult loaded = ParseSnapshot(json);
  EXPECT_TRUE(loaded.snapshot) << loaded.error;
  return loaded.snapshot ? std::move(*loaded.snapshot) : Snapshot{};
}

const ExportExplanation& Find(const std::vector<ExportExplanation>& all, std::string_view name) {
  return *std::find_if(all.begin(), all.end(), [&](const ExportExplanation& e) { return e.result.name == name; });
}

std::vector<std::string> CallLines(const ExportExplanation& e) {
  std::vector<std::string> lines;
  for (const TracedCall& c : e.calls) lines.push_back(c.call + ": " + c.answer);
  return lines;
}

struct TraceCase {
  const char* name;
  const char* snapshot;
  const char* exportName;
  std::vector<std::string> calls;
  const char* gatheredHex;  // nullptr: the source handed nothing over
};

const char* const kNtKey = "RegOpenKeyExA HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion, KEY_QUERY_VALUE | KEY_WOW64_64KEY";
const char* const kNtClose = "RegCloseKey HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion: closed";

const TraceCase kTraceCases[] = {
    {"ProductIdQueriedTwice",
     R"({"snapshot": 1, "os": {"major": 10, "minor": 0},
         "registry": {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion": {"ProductId": "ab"}}})",
     "GetBindingWindows",
     {"GetVersionExA: 10.0, platform 2", std::string(kNtKey) + ": opened",
      "RegQueryValueExA ProductId, 1-byte buffer: ERROR_MORE_DATA (234), size 3",
      "RegQueryValueExA ProductId, 3-byte buffer: ERROR_SUCCESS, size 3, bytes 616200", kNtClose},
     "61620000"},
    {"OneByteValueNeedsNoSecondQuery",
     R"({"snapshot": 1, "os": {"major": 6, "minor": 1},
         "registry": {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion": {"ProductId": {"hex": "41"}}}})",
     "GetBindingWindows",
     {"GetVersionExA: 6.1, platform 2", std::string(kNtKey) + ": opened",
      "RegQueryValueExA ProductId, 1-byte buffer: ERROR_SUCCESS, size 1, bytes 41", kNtClose},
     "41"},
    {"MissingLegacyKeyOnWindows2000",
     R"({"snapshot": 1, "os": {"major": 5, "minor": 0}, "registry": {}})",
     "GetBindingWindows",
     {"GetVersionExA: 5.0, platform 2",
      "RegOpenKeyExA HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion, KEY_QUERY_VALUE | KEY_WOW64_64KEY: fails"},
     "00"},
    {"UserNameFails", R"({"snapshot": 1, "userName": null})", "GetBindingUserName",
     {"GetUserNameA, 256-byte area: fails"}, nullptr},
    {"UserNameWithItsZero", R"({"snapshot": 1, "userName": "ab"})", "GetDisplayUserName",
     {"GetUserNameA, 256-byte area: answered, size 3, 3 bytes: \"ab\\x00\""}, "616200"},
    {"NoDisplayDevice", R"({"snapshot": 1, "display": null})", "GetBindingVideo",
     {"EnumDisplayDevicesA device 0: fails: no device 0"}, nullptr},
    {"HypervisorBit", R"({"snapshot": 1, "cpuid": {"00000001": ["00000000", "00000000", "80000001", "00000000"]}})",
     "IsVirtualMachine", {"CPUID leaf 0x00000001, sub-leaf 0: eax 0x00000000 ebx 0x00000000 ecx 0x80000001 edx 0x00000000"},
     nullptr},
};

class ExplainTraceTest : public testing::TestWithParam<TraceCase> {};

TEST_P(ExplainTraceTest, CallsInOrderWithTheirAnswers) {
  const TraceCase& c = GetParam();
  const Snapshot snapshot = Parse(c.snapshot);
  const std::vector<ExportExplanation> all = ExplainSnapshot(snapshot);
  const ExportExplanation& e = Find(all, c.exportName);
  EXPECT_THAT(CallLines(e), ElementsAreArray(c.calls));
  if (c.gatheredHex == nullptr) {
    EXPECT_FALSE(e.gathered && !e.gathered->empty());
  } else {
    ASSERT_TRUE(e.gathered);
    EXPECT_EQ(*e.gathered, test::FromHex(c.gatheredHex));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExplainTraceTest, testing::ValuesIn(kTraceCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ExplainTest, EveryOpenedDriveIsClosedBeforeTheNextOpens) {
  const Snapshot snapshot = Parse(R"({"snapshot": 1, "drives": {"physical": [
      {"number": 0, "smartVersion": null}, {"number": 3, "access": "queryOnly"}]}})");
  const std::vector<ExportExplanation> all = ExplainSnapshot(snapshot);
  bool open = false;
  int opens = 0;
  for (const TracedCall& c : Find(all, "GetBindingHardDrive").calls) {
    if (c.call.starts_with("CreateFileA") && c.answer == "opened") {
      EXPECT_FALSE(open) << c.call;
      open = true;
      ++opens;
    } else if (c.call.starts_with("CloseHandle")) {
      EXPECT_TRUE(open);
      open = false;
    }
  }
  EXPECT_FALSE(open);
  EXPECT_GT(opens, 2);  // drive 0 by SMART, drive 3 by the storage query, drive 0 again by the fallback
}

TEST(ExplainTest, AnExportWhoseFactsWereNotRecordedIsNotRun) {
  const Snapshot snapshot = Parse(R"({"snapshot": 1, "recorded": ["userName"], "userName": "ab"})");
  const std::vector<ExportExplanation> all = ExplainSnapshot(snapshot);
  const ExportExplanation& windows = Find(all, "GetBindingWindows");
  EXPECT_THAT(windows.result.notRecorded, ElementsAreArray({"os", "registry"}));
  EXPECT_TRUE(windows.calls.empty());
  EXPECT_FALSE(windows.result.written);
  EXPECT_TRUE(Find(all, "GetBindingUserName").result.written);
}

// A snapshot holds no affinity: the replayed trace says so instead of showing the emulation's
// stand-in mask as if the machine had answered it; a live platform's answers are shown as read.
TEST(ExplainTest, AffinityIsNotRecordedInAReplayedTrace) {
  const Snapshot snapshot = Parse(R"({"snapshot": 1, "cpuid": {"00000000": ["00000000", "756E6547", "6C65746E", "49656E69"]}})");
  const std::vector<std::string> replayed = CallLines(Find(ExplainSnapshot(snapshot), "GetBindingProcessor"));
  EXPECT_THAT(replayed, testing::Contains("GetProcessAffinityMask: not recorded; replay lets the process run on every processor"));
  EXPECT_THAT(replayed, testing::Contains("SetThreadAffinityMask 0x0000000000000001: done; the previous mask is not recorded"));
  EXPECT_THAT(replayed, testing::Contains("SetThreadAffinityMask (the previous mask): done"));
  for (const std::string& line : replayed) EXPECT_THAT(line, testing::Not(testing::HasSubstr("FFFFFFFF"))) << line;

  const EmulatedPlatform platform(snapshot);
  const std::vector<ExportExplanation> live =
      ExplainExports(platform.view(), [](std::string_view) { return std::vector<std::string_view>{}; }, TracedMachine::Live);
  EXPECT_THAT(CallLines(Find(live, "GetBindingProcessor")),
              testing::Contains("GetProcessAffinityMask: process may run on 0xFFFFFFFFFFFFFFFF"));
}

TEST(ExplainTest, PeopleSeeARunOfLikeCallsAsOneLine) {
  CallTrace calls;
  for (int d = 0; d < 5; ++d) {
    calls.push_back({"CreateFileA \\\\.\\PhysicalDrive" + std::to_string(d) + ", access 0x1", d == 1 ? "opened" : "fails"});
  }
  calls.push_back({"CreateFileA \\\\.\\Scsi0:, access 0x1", "fails"});
  calls.push_back({"CreateFileA \\\\.\\Scsi1:, access 0x1", "fails"});
  EXPECT_THAT(CallLinesForPeople(calls),
              ElementsAreArray({"CreateFileA \\\\.\\PhysicalDrive0, access 0x1: fails",
                                "CreateFileA \\\\.\\PhysicalDrive1, access 0x1: opened",
                                "CreateFileA \\\\.\\PhysicalDrive2 to 4, access 0x1: fails (3 calls)",
                                "CreateFileA \\\\.\\Scsi0:, access 0x1: fails", "CreateFileA \\\\.\\Scsi1:, access 0x1: fails"}));
}

// The explained values are the replayed ones for every published reference case.
class ExplainReferenceTest : public testing::TestWithParam<std::string> {};

TEST_P(ExplainReferenceTest, ValuesAreTheReplayedOnes) {
  const SnapshotLoadResult loaded = LoadSnapshotFile(GetParam());
  ASSERT_TRUE(loaded.snapshot) << loaded.error;
  const std::vector<ExportResult> replayed = ReplaySnapshot(*loaded.snapshot);
  const std::vector<ExportExplanation> explained = ExplainSnapshot(*loaded.snapshot);
  ASSERT_EQ(replayed.size(), explained.size());
  for (std::size_t i = 0; i < replayed.size(); ++i) {
    SCOPED_TRACE(std::string(replayed[i].name));
    EXPECT_EQ(explained[i].result.written, replayed[i].written);
    EXPECT_EQ(explained[i].result.flag, replayed[i].flag);
    EXPECT_EQ(explained[i].result.notRecorded, replayed[i].notRecorded);
  }
}

std::vector<std::string> ReferenceSnapshots() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(ORV_REFERENCE_CASES_DIR)) {
    if (entry.path().string().ends_with(".snapshot.json")) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

INSTANTIATE_TEST_SUITE_P(Reference, ExplainReferenceTest, testing::ValuesIn(ReferenceSnapshots()), [](const auto& row) {
  std::string name = std::filesystem::path(row.param).filename().string();
  name = name.substr(0, name.size() - std::string(".snapshot.json").size());
  for (char& c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
  }
  return name;
});

}  // namespace
}  // namespace orv::probe
