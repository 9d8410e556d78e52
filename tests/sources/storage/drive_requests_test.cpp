// The requests as bytes on the wire, written out from the published layouts of the records:
// a wrong offset, width or byte order in any field shows here.

#include "sources/storage/drive_requests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/hex.h"

namespace orv {
namespace {

using test::FromHex;
using ::testing::ElementsAreArray;

TEST(DriveRequestsTest, DevicePaths) {
  EXPECT_EQ(PhysicalDrivePath(0).view(), "\\\\.\\PhysicalDrive0");
  EXPECT_EQ(PhysicalDrivePath(15).view(), "\\\\.\\PhysicalDrive15");
  EXPECT_EQ(ScsiPortPath(3).view(), "\\\\.\\Scsi3:");
  EXPECT_EQ(ScsiPortPath(10).view(), "\\\\.\\Scsi10:");
  EXPECT_EQ(std::string(ScsiPortPath(10).c_str()), "\\\\.\\Scsi10:");
}

TEST(DriveRequestsTest, OpenModes) {
  EXPECT_EQ(kSmartOpen, (DeviceOpenMode{0xC0000000, 3}));
  EXPECT_EQ(kScsiPortOpen, (DeviceOpenMode{0xC0000000, 3}));
  EXPECT_EQ(kStorageQueryOpen, (DeviceOpenMode{0, 3}));
  EXPECT_EQ(kSmartFallbackOpen, (DeviceOpenMode{0xC0000000, 7}));
}

struct HeadCase {
  std::uint32_t drive;
  std::uint8_t head;
};

TEST(DriveRequestsTest, HeadRegisterFollowsTheDrivesLowBit) {
  for (const HeadCase c : {HeadCase{0, 0xA0}, HeadCase{1, 0xB0}, HeadCase{2, 0xA0}, HeadCase{15, 0xB0}}) {
    EXPECT_EQ(DriveHeadRegister(c.drive), c.head) << "drive " << c.drive;
  }
}

struct CommandCase {
  const char* name;
  std::uint8_t map;
  std::array<std::uint8_t, 16> commands;  // for drives 0 to 15
};

constexpr std::uint8_t E = 0xEC;
constexpr std::uint8_t A = 0xA1;

class IdentifyCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(IdentifyCommandTest, BitDPlus4SelectsThePacketCommand) {
  for (std::uint32_t d = 0; d < 16; ++d) {
    EXPECT_EQ(IdentifyCommandFor(GetParam().map, d), GetParam().commands[d]) << "drive " << d;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, IdentifyCommandTest,
    testing::Values(CommandCase{"Map01", 0x01, {E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E}},
                    CommandCase{"Map10", 0x10, {A, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E}},
                    CommandCase{"Map20", 0x20, {E, A, E, E, E, E, E, E, E, E, E, E, E, E, E, E}},
                    CommandCase{"Map80", 0x80, {E, E, E, A, E, E, E, E, E, E, E, E, E, E, E, E}},
                    CommandCase{"MapFF", 0xFF, {A, A, A, A, E, E, E, E, E, E, E, E, E, E, E, E}}),
    [](const auto& row) { return std::string(row.param.name); });

// cBufferSize 512, the eight registers (sector count 1, head, command), the drive number.
TEST(DriveRequestsTest, SmartIdentifyRequest) {
  EXPECT_THAT(BuildSmartIdentifyRequest(0, 0xEC),
              ElementsAreArray(FromHex("00020000 00 01 00 00 00 A0 EC 00 00 000000 00000000000000000000000000000000")));
  EXPECT_THAT(BuildSmartIdentifyRequest(1, 0xA1),
              ElementsAreArray(FromHex("00020000 00 01 00 00 00 B0 A1 00 01 000000 00000000000000000000000000000000")));
  EXPECT_THAT(BuildSmartIdentifyRequest(15, 0xEC),
              ElementsAreArray(FromHex("00020000 00 01 00 00 00 B0 EC 00 0F 000000 00000000000000000000000000000000")));
}

TEST(DriveRequestsTest, SmartFallbackRequestSetsOnlyTheCommand) {
  const SmartFallbackArea area = BuildSmartFallbackRequest();
  std::vector<std::uint8_t> expected(545, 0);
  expected[10] = 0xEC;
  EXPECT_THAT(area, ElementsAreArray(expected));
}

// SRB_IO_CONTROL: header length 28, "SCSIDISK", timeout 10000, the identify code, length 529;
// then SENDCMDINPARAMS with the command 0xEC and the target as drive number.
TEST(DriveRequestsTest, MiniportIdentifyRequest) {
  for (const std::uint8_t target : {0, 1}) {
    const MiniportArea area = BuildMiniportIdentifyRequest(target);
    std::vector<std::uint8_t> expected = FromHex(
        "1C000000 534353494449534B 10270000 01051B00 00000000 11020000"
        "00000000 00 00 00 00 00 00 EC 00");
    expected.push_back(target);
    expected.resize(557, 0);
    EXPECT_THAT(area, ElementsAreArray(expected)) << "target " << int{target};
  }
}

}  // namespace
}  // namespace orv
