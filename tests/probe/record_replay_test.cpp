// Recording goes through the same interfaces as the sources, so a snapshot recorded from a
// platform, written as JSON and read back must replay to exactly what that platform gives.
// Here the recorded platform is itself a replayed snapshot; under Wine the same is checked
// against the live machine.

#include <gtest/gtest.h>

#include <string>

#include "record.h"
#include "replay.h"
#include "platform/emulated/emulated_platform.h"
#include "sources/system/windows_identity.h"
#include "snapshot_json.h"

namespace orv::probe {
namespace {

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct RecordCase {
  const char* name;
  Snapshot machine;
};

Snapshot Machine(std::optional<OsVersion> os, std::optional<Bytes> user, std::optional<Bytes> computer,
                 std::vector<SnapshotRegistryKey> registry, std::uint32_t leafOneEcx) {
  Snapshot s;
  s.os = os;
  s.userName = std::move(user);
  s.computerName = std::move(computer);
  s.registry = std::move(registry);
  s.cpuid[1] = {0x000906EA, 0x00100800, leafOneEcx, 0xBFEBFBFF};
  return s;
}

// A whole processor and a display adapter; the identifier may fill the snapshot's 127 bytes.
Snapshot WithProcessorAndDisplay(std::optional<SnapshotDisplay> display) {
  Snapshot s = Machine(OsVersion{10, 0, 2}, Text("dana"), Text("WS-7"), {}, 0x7FFAFBFF);
  s.cpuid[0x00000000] = {0x20, 0x756E6547, 0x6C65746E, 0x49656E69};
  s.cpuid[0x80000000] = {0x80000008, 0, 0, 0};
  s.cpuid[0x80000002] = {0x68743331, 0x6E654720, 0x746E4920, 0x52286C65};
  s.cpuid[0x80000003] = {0x6F432029, 0x54286572, 0x6920294D, 0x33312D39};
  s.cpuid[0x80000004] = {0x4B303039, 0, 0, 0};
  s.cpuid[0x80000006] = {0, 0, 0x05007040, 0};
  s.display = std::move(display);
  return s;
}

const std::string kNt(kNtCurrentVersionKey);
const std::string kLegacy(kLegacyCurrentVersionKey);

std::vector<RecordCase> Cases() {
  return {
      {"Typical", Machine(OsVersion{10, 0, 2}, Text("alice"), Text("DESK-1"),
                          {{kNt, {{"ProductId", Text(std::string("00330-80000-00000-AA123") + '\0'), true}}}},
                          0x7FFAFBFF)},
      {"Windows2000", Machine(OsVersion{5, 0, 2}, Text("bob"), Text("W2K"),
                              {{kLegacy, {{"ProductId", Text(std::string("51873-335") + '\0'), true}}}},
                              0x80000000)},
      {"NothingReadable", Machine(std::nullopt, std::nullopt, std::nullopt, {}, 0)},
      {"BinaryAndOneByteValues", Machine(OsVersion{6, 1, 2}, Text(std::string(255, 'x')), Text(""),
                                         {{kNt, {{"ProductId", {0x01, 0x02, 0x03}, false}}},
                                          {kLegacy, {{"ProductId", {0x7A}, false}}}},
                                         0)},
      {"EmptyValueAndTooLongName", Machine(OsVersion{10, 0, 2}, Text(std::string(256, 'y')), Text("PC"),
                                           {{kNt, {{"ProductId", {}, false}}}}, 0)},
      {"ProcessorAndDisplay",
       WithProcessorAndDisplay(SnapshotDisplay{Text("PCI\\VEN_8086&DEV_A780&SUBSYS_7D251462&REV_04"),
                                               Text("Intel(R) UHD Graphics 770"), 5})},
      {"LongestDisplayIdentifier", WithProcessorAndDisplay(SnapshotDisplay{Bytes(127, 'Z'), {}, 8})},
      {"EmptyDisplayIdentifier", WithProcessorAndDisplay(SnapshotDisplay{{}, Text("Basic Display"), 0})},
      {"NoDisplayDevice", WithProcessorAndDisplay(std::nullopt)},
      {"KeyWithoutProductId", Machine(OsVersion{10, 0, 2}, Text("c"), Text("PC"), {{kNt, {}}}, 0)},
  };
}

class RecordReplayTest : public testing::TestWithParam<RecordCase> {};

// Exports whose sections the recorder does not read yet are reported as not recorded; every
// other export must give exactly what the machine gives.
TEST_P(RecordReplayTest, ReplayOfTheRecordingEqualsTheMachine) {
  const Snapshot& machine = GetParam().machine;
  const EmulatedPlatform platform(machine);
  const std::string json = SerializeSnapshot(RecordSnapshot(platform.view()));
  const SnapshotLoadResult reloaded = ParseSnapshot(json);
  ASSERT_TRUE(reloaded.snapshot) << reloaded.error << "\n" << json;
  const std::vector<ExportResult> replayed = ReplaySnapshot(*reloaded.snapshot);
  const std::vector<ExportResult> live = ReplaySnapshot(machine);
  ASSERT_EQ(replayed.size(), live.size());
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (!replayed[i].notRecorded.empty()) continue;
    EXPECT_EQ(FormatResultsJson({replayed[i]}), FormatResultsJson({live[i]})) << json;
  }
}

// What the recorder reads today; a source that gains recording adds its section here.
TEST(RecordTest, NamesTheSectionsItRead) {
  const Snapshot machine;
  const EmulatedPlatform platform(machine);
  const Snapshot recorded = RecordSnapshot(platform.view());
  ASSERT_TRUE(recorded.recorded.has_value());
  for (const SnapshotSection section : {SnapshotSection::Os, SnapshotSection::UserName, SnapshotSection::ComputerName,
                                        SnapshotSection::Registry, SnapshotSection::Cpuid}) {
    EXPECT_TRUE(recorded.IsRecorded(section)) << SnapshotSectionName(section);
  }
}

// The recorder reads the leaves where the processor source reads them, and puts the thread back.
TEST(RecordTest, ReadsCpuidPinnedAndRestoresTheThread) {
  const Snapshot machine = WithProcessorAndDisplay(std::nullopt);
  const EmulatedPlatform platform(machine);
  const Snapshot recorded = RecordSnapshot(platform.view());
  EXPECT_EQ(platform.processor().ThreadAffinity(), kEmulatedProcessAffinity);
  EXPECT_EQ(recorded.cpuid.at(0x80000006), machine.cpuid.at(0x80000006));
  EXPECT_EQ(recorded.display, std::nullopt);
}

TEST(RecordTest, RecordsTheDisplayTextsUpToTheirZero) {
  const Snapshot machine = WithProcessorAndDisplay(SnapshotDisplay{Text("PCI\\VEN_10DE"), Text("GeForce"), 1});
  const EmulatedPlatform platform(machine);
  EXPECT_EQ(RecordSnapshot(platform.view()).display, machine.display);
}

INSTANTIATE_TEST_SUITE_P(Machines, RecordReplayTest, testing::ValuesIn(Cases()),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orv::probe
