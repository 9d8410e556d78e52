// The four methods over emulated drives, which answer only the exact requests the library is
// meant to send: the order of the methods, what counts as an answer, which drive's serial is
// chosen, and that every device that opened was closed.

#include "sources/storage/hard_drive_serial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "platform/emulated/emulated_platform.h"
#include "support/identify_data.h"

namespace orv {
namespace {

using test::IdentifyData;

SnapshotPhysicalDrive Smart(std::uint32_t number, std::uint8_t map, std::string_view serial) {
  SnapshotPhysicalDrive d;
  d.number = number;
  d.smartIdeDeviceMap = map;
  d.identifyDevice = IdentifyData(serial);
  d.fallbackIdentify = d.identifyDevice;
  return d;
}

SnapshotPhysicalDrive WithDescriptor(std::uint32_t number, SnapshotDriveAccess access, std::string_view serialText) {
  SnapshotPhysicalDrive d;
  d.number = number;
  d.access = access;
  Bytes descriptor(40, 0);
  descriptor[4] = 40;
  descriptor[24] = serialText.empty() ? 0 : 40;
  descriptor.insert(descriptor.end(), serialText.begin(), serialText.end());
  descriptor.push_back(0);
  d.storageDescriptor = descriptor;
  return d;
}

SnapshotScsiPort Port(std::uint32_t number, std::optional<Bytes> target0, std::optional<Bytes> target1) {
  SnapshotScsiPort p;
  p.port = number;
  p.targets = {std::move(target0), std::move(target1)};
  return p;
}

struct MachineCase {
  const char* name;
  SnapshotDrives drives;
  std::string serial;             // the text chosen
  std::uint32_t openAttempts;     // how far the sequence of methods went
};

Snapshot MachineWith(const SnapshotDrives& drives) {
  Snapshot s;
  s.drives = drives;
  return s;
}

class CollectHardDriveSerialTest : public testing::TestWithParam<MachineCase> {};

TEST_P(CollectHardDriveSerialTest, ChoosesFromTheFirstMethodThatAnswers) {
  const auto& c = GetParam();
  const Snapshot snapshot = MachineWith(c.drives);
  const EmulatedPlatform platform(snapshot);
  const HardDriveSerialText result = CollectHardDriveSerial(platform.view());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(result.data())), c.serial);
  const DeviceCounts counts = platform.deviceCounts();
  EXPECT_EQ(counts.openAttempts, c.openAttempts);
  EXPECT_EQ(counts.closes, counts.opens);
  EXPECT_EQ(counts.strayHandles, 0u);
}

constexpr std::uint32_t kOneMethod = 16;
constexpr std::uint32_t kTwoMethods = 32;
constexpr std::uint32_t kThreeMethods = 48;
constexpr std::uint32_t kAllMethods = 64;

Bytes ModelOnlyNoDrive() {
  Bytes data = IdentifyData("GHOST");
  data[54] = 0;  // first byte of the model number, low byte of word 27
  return data;
}

SnapshotPhysicalDrive PacketOnly(std::uint32_t number, std::uint8_t map, std::string_view serial) {
  SnapshotPhysicalDrive d;
  d.number = number;
  d.smartIdeDeviceMap = map;
  d.identifyPacketDevice = IdentifyData(serial);
  return d;
}

SnapshotPhysicalDrive SmartVersionOnly(std::uint32_t number, std::uint8_t map, std::optional<Bytes> fallback) {
  SnapshotPhysicalDrive d;
  d.number = number;
  d.smartIdeDeviceMap = map;
  d.fallbackIdentify = std::move(fallback);
  return d;
}

INSTANTIATE_TEST_SUITE_P(
    Machines, CollectHardDriveSerialTest,
    testing::Values(
        MachineCase{"NoDevicesAllFourMethodsTried", {}, "", kAllMethods},
        MachineCase{"SmartFirstDrive", {{Smart(0, 0x01, "S0")}, {}}, "S0", kOneMethod},
        MachineCase{"SmartLowestDriveWins", {{Smart(3, 0x01, "S3"), Smart(1, 0x01, "S1")}, {}}, "S1", kOneMethod},
        // SMART answers, but no serial passes: the sequence still ends with SMART.
        MachineCase{"SmartAnswersWithoutSerial",
                    {{Smart(0, 0x01, "                    ")}, {Port(0, IdentifyData("M0"), std::nullopt)}},
                    "",
                    kOneMethod},
        // A taken empty text leaves the result open for the next drive.
        MachineCase{"SmartEmptyTextThenNextDrive",
                    {{Smart(0, 0x01, std::string_view("\0A                 A", 20)), Smart(1, 0x01, "S1")}, {}},
                    "S1",
                    kOneMethod},
        // Map 0x10: drive 0 is asked with IDENTIFY PACKET DEVICE; map 0x20: drive 1.
        MachineCase{"PacketCommandForDrive0", {{PacketOnly(0, 0x10, "ATAPI0")}, {}}, "ATAPI0", kOneMethod},
        MachineCase{"PacketCommandForDrive1", {{PacketOnly(1, 0x20, "ATAPI1")}, {}}, "ATAPI1", kOneMethod},
        // Drive 4 is always asked with 0xEC: a drive with only packet data does not answer.
        MachineCase{"Drive4NeverGetsPacketCommand", {{PacketOnly(4, 0xFF, "ATAPI4")}, {}}, "", kAllMethods},
        // A zero map sends no identify request, so SMART does not answer; nor does a failed
        // version request.
        MachineCase{"SmartMapZeroSkipsDrive",
                    {{SmartVersionOnly(0, 0x00, std::nullopt)}, {Port(0, IdentifyData("M0"), std::nullopt)}},
                    "M0",
                    kTwoMethods},
        MachineCase{"MiniportTarget1", {{}, {Port(2, std::nullopt, IdentifyData("P2T1"))}}, "P2T1", kTwoMethods},
        // A reply whose model number is empty is neither decoded nor an answer.
        MachineCase{"MiniportNoModelNotAnAnswer",
                    {{WithDescriptor(0, SnapshotDriveAccess::QueryOnly, "5344")}, {Port(0, ModelOnlyNoDrive(), std::nullopt)}},
                    "DS",
                    kThreeMethods},
        MachineCase{"MiniportNoModelThenGoodTarget",
                    {{}, {Port(0, ModelOnlyNoDrive(), IdentifyData("GOOD"))}},
                    "GOOD",
                    kTwoMethods},
        // Opened with no access rights, a user without administrator rights still gets the
        // descriptor's serial.
        MachineCase{"StorageQueryForQueryOnlyDrive",
                    {{WithDescriptor(0, SnapshotDriveAccess::QueryOnly, "  WD-WMC1234567")}, {}},
                    "DWW-CM214365",
                    kThreeMethods},
        // Offset 0 offers an all-zero buffer, never taken; the next drive's serial is.
        MachineCase{"StorageQueryOffsetZeroThenNextDrive",
                    {{WithDescriptor(0, SnapshotDriveAccess::QueryOnly, ""),
                      WithDescriptor(1, SnapshotDriveAccess::QueryOnly, "4241")},
                     {}},
                    "AB",
                    kThreeMethods},
        // No offer taken: the storage query did not answer, so the fallback runs.
        MachineCase{"FallbackAfterStorageQueryFindsNothing",
                    {{SmartVersionOnly(0, 0x00, IdentifyData("FALLBACK0"))}, {}},
                    "FALLBACK0",
                    kAllMethods},
        // The fallback skips a drive whose version request fails.
        MachineCase{"FallbackSkipsFailedVersion",
                    {{[] {
                        SnapshotPhysicalDrive d = SmartVersionOnly(0, 0, IdentifyData("NOVERSION"));
                        d.smartIdeDeviceMap.reset();
                        return d;
                      }(),
                      SmartVersionOnly(1, 0x00, IdentifyData("FALLBACK1"))},
                     {}},
                    "FALLBACK1",
                    kAllMethods},
        // A drive that does not open at all plays no part.
        MachineCase{"DriveWithNoAccess",
                    {{[] {
                        SnapshotPhysicalDrive d = Smart(0, 0x01, "HIDDEN");
                        d.access = SnapshotDriveAccess::None;
                        return d;
                      }()},
                     {}},
                    "",
                    kAllMethods}),
    [](const auto& row) { return std::string(row.param.name); });

// Only the NT platform family is asked; a failed version query reads as family 0.
TEST(CollectHardDriveSerialTest, OtherPlatformFamiliesAskNoDevice) {
  for (const std::optional<OsVersion> os : {std::optional<OsVersion>{OsVersion{4, 10, 1}}, std::optional<OsVersion>{}}) {
    Snapshot snapshot = MachineWith({{Smart(0, 0x01, "S0")}, {}});
    snapshot.os = os;
    const EmulatedPlatform platform(snapshot);
    EXPECT_EQ(CollectHardDriveSerial(platform.view()), HardDriveSerialText{});
    EXPECT_EQ(platform.deviceCounts().openAttempts, 0u);
  }
}

// The paths tried when nothing opens, in order: SMART, miniport, storage query, fallback.
TEST(CollectHardDriveSerialTest, NothingOpensSoEveryMethodWalksItsWholeRange) {
  test::FakePlatform platform;
  platform.version.version = OsVersion{10, 0, 2};
  static_cast<void>(CollectHardDriveSerial(platform.view()));
  std::vector<std::string> expected;
  for (int d = 0; d < 16; ++d) expected.push_back("\\\\.\\PhysicalDrive" + std::to_string(d));
  for (int p = 0; p < 16; ++p) expected.push_back("\\\\.\\Scsi" + std::to_string(p) + ":");
  for (int round = 0; round < 2; ++round)
    for (int d = 0; d < 16; ++d) expected.push_back("\\\\.\\PhysicalDrive" + std::to_string(d));
  EXPECT_EQ(platform.devices.attempts, expected);
}

// Every handle is closed before the next device is opened, whatever its requests answered.
TEST(CollectHardDriveSerialTest, AtMostOneDeviceIsOpenAtATime) {
  test::FakePlatform platform;
  platform.version.version = OsVersion{10, 0, 2};
  int mostOpen = 0;
  platform.devices.opens = [&](const std::string&, DeviceOpenMode) {
    mostOpen = std::max(mostOpen, platform.devices.stillOpen + 1);
    return true;
  };
  static_cast<void>(CollectHardDriveSerial(platform.view()));
  EXPECT_EQ(mostOpen, 1);
  EXPECT_EQ(platform.devices.stillOpen, 0);
  EXPECT_EQ(platform.devices.attempts.size(), 64u);
}

}  // namespace
}  // namespace orv
