// The emulated drivers answer the library's exact requests and nothing else, so that a replay
// also checks what we send: every single byte changed in a request, and every other size, makes
// the request fail. Opens follow the snapshot's access, and each open and close is counted.

#include "platform/emulated/emulated_device_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/storage/drive_requests.h"
#include "support/identify_data.h"

namespace orv {
namespace {

using namespace drive_records;

SnapshotDrives OneDriveOnePort(SnapshotDriveAccess access) {
  SnapshotPhysicalDrive drive;
  drive.number = 1;
  drive.access = access;
  drive.smartIdeDeviceMap = 0x01;
  drive.identifyDevice = test::IdentifyData("EC1");
  drive.fallbackIdentify = test::IdentifyData("FB1");
  drive.storageDescriptor = Bytes(40, 0x11);
  SnapshotScsiPort port;
  port.port = 2;
  port.targets = {test::IdentifyData("T0"), std::nullopt};
  return {{drive}, {port}};
}

struct OpenCase {
  const char* name;
  SnapshotDriveAccess access;
  DevicePath path;
  DeviceOpenMode mode;
  bool opens;
};

class EmulatedOpenTest : public testing::TestWithParam<OpenCase> {};

TEST_P(EmulatedOpenTest, OpensOnlyListedDevicesWithTheLibrarysModes) {
  const auto& c = GetParam();
  const SnapshotDrives drives = OneDriveOnePort(c.access);
  const EmulatedDeviceControl devices(drives);
  {
    const DeviceHandle handle = devices.Open(c.path, c.mode);
    EXPECT_EQ(handle.valid(), c.opens) << c.path.view();
  }
  const std::uint32_t opened = c.opens ? 1 : 0;
  EXPECT_EQ(devices.Counts(), (DeviceCounts{1, opened, opened, 0}));
}

constexpr auto RW = SnapshotDriveAccess::ReadWrite;
constexpr auto QO = SnapshotDriveAccess::QueryOnly;
constexpr auto NONE = SnapshotDriveAccess::None;

INSTANTIATE_TEST_SUITE_P(
    Opens, EmulatedOpenTest,
    testing::Values(OpenCase{"SmartOpen", RW, PhysicalDrivePath(1), kSmartOpen, true},
                    OpenCase{"FallbackOpen", RW, PhysicalDrivePath(1), kSmartFallbackOpen, true},
                    OpenCase{"QueryOpen", RW, PhysicalDrivePath(1), kStorageQueryOpen, true},
                    OpenCase{"QueryOnlyRefusesReadWrite", QO, PhysicalDrivePath(1), kSmartOpen, false},
                    OpenCase{"QueryOnlyOpensWithoutRights", QO, PhysicalDrivePath(1), kStorageQueryOpen, true},
                    OpenCase{"NoneNeverOpens", NONE, PhysicalDrivePath(1), kStorageQueryOpen, false},
                    OpenCase{"UnlistedDrive", RW, PhysicalDrivePath(0), kSmartOpen, false},
                    OpenCase{"ReadOnlyIsNotOurs", RW, PhysicalDrivePath(1), DeviceOpenMode{kGenericRead, 3}, false},
                    OpenCase{"ShareReadOnlyIsNotOurs", RW, PhysicalDrivePath(1), DeviceOpenMode{kReadWrite, 1}, false},
                    OpenCase{"ScsiPort", RW, ScsiPortPath(2), kScsiPortOpen, true},
                    OpenCase{"ScsiPortWithoutColon", RW, DevicePath::Numbered("\\\\.\\Scsi", 2, ""), kScsiPortOpen, false},
                    OpenCase{"ScsiPortWithoutRights", RW, ScsiPortPath(2), kStorageQueryOpen, false},
                    OpenCase{"LeadingZero", RW, DevicePath::Numbered("\\\\.\\PhysicalDrive0", 1, ""), kSmartOpen, false},
                    OpenCase{"LowerCase", RW, DevicePath::Numbered("\\\\.\\physicaldrive", 1, ""), kSmartOpen, false},
                    OpenCase{"DriveNumber16", RW, PhysicalDrivePath(16), kSmartOpen, false}),
    [](const auto& row) { return std::string(row.param.name); });

// One request: its code, the input, and the size of an output area of its own.
struct Request {
  std::uint32_t code;
  std::vector<std::uint8_t> input;
  std::size_t outputSize;
  bool readWrite;  // sent on a handle opened with read and write access
  bool scsi;
};

std::vector<std::uint8_t> Of(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// The first `size` bytes of a request area that also receives the reply.
template <std::size_t N>
std::vector<std::uint8_t> Front(const std::array<std::uint8_t, N>& area, std::size_t size) {
  return {area.begin(), area.begin() + static_cast<std::ptrdiff_t>(size)};
}

struct RequestCase {
  const char* name;
  Request request;
  std::size_t identifyAt;  // where the reply's identify data starts, or 0 when there is none
  std::string_view serial;
};

bool Send(const EmulatedDeviceControl& devices, const Request& r, std::vector<std::uint8_t>& output) {
  const DeviceHandle handle =
      devices.Open(r.scsi ? ScsiPortPath(2) : PhysicalDrivePath(1), r.scsi ? kScsiPortOpen : r.readWrite ? kSmartOpen : kStorageQueryOpen);
  output.assign(r.outputSize, 0);
  return handle.Request(r.code, r.input, output);
}

class EmulatedRequestTest : public testing::TestWithParam<RequestCase> {};

TEST_P(EmulatedRequestTest, AnswersTheExactRequest) {
  const auto& c = GetParam();
  const SnapshotDrives drives = OneDriveOnePort(RW);
  const EmulatedDeviceControl devices(drives);
  std::vector<std::uint8_t> output;
  ASSERT_TRUE(Send(devices, c.request, output));
  if (c.identifyAt != 0) {
    const auto expected = test::IdentifyData(c.serial);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), output.begin() + static_cast<std::ptrdiff_t>(c.identifyAt)));
  }
}

TEST_P(EmulatedRequestTest, RefusesTheRequestWithAnyByteChanged) {
  const auto& c = GetParam();
  const SnapshotDrives drives = OneDriveOnePort(RW);
  const EmulatedDeviceControl devices(drives);
  for (std::size_t i = 0; i < c.request.input.size(); ++i) {
    for (const std::uint8_t flip : {0x01, 0x80}) {
      Request changed = c.request;
      changed.input[i] ^= flip;
      std::vector<std::uint8_t> output;
      // Turning 0xEC into 0xED or 0x6C, or target 0 into 1, asks for data the drive lacks.
      EXPECT_FALSE(Send(devices, changed, output)) << "byte " << i << " ^ " << int{flip};
    }
  }
}

TEST_P(EmulatedRequestTest, RefusesOtherSizesAndCodes) {
  const auto& c = GetParam();
  const SnapshotDrives drives = OneDriveOnePort(RW);
  const EmulatedDeviceControl devices(drives);
  std::vector<std::uint8_t> output;
  for (const int delta : {-1, 1}) {
    Request r = c.request;
    r.outputSize = static_cast<std::size_t>(static_cast<int>(r.outputSize) + delta);
    EXPECT_FALSE(Send(devices, r, output)) << "output size " << r.outputSize;
    r = c.request;
    r.input.resize(r.input.size() + 1, 0);
    EXPECT_FALSE(Send(devices, r, output)) << "input size " << r.input.size();
  }
  Request r = c.request;
  r.code ^= 0x4;
  EXPECT_FALSE(Send(devices, r, output));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, EmulatedRequestTest,
    testing::Values(
        RequestCase{"SmartVersion", {kSmartGetVersion, {}, 24, true, false}, 0, ""},
        RequestCase{"SmartIdentify", {kSmartRcvDriveData, Of(BuildSmartIdentifyRequest(1, 0xEC)), 528, true, false}, 16, "EC1"},
        RequestCase{"SmartFallback",
                    {kSmartRcvDriveData, Front(BuildSmartFallbackRequest(), 33), 545, true, false},
                    16,
                    "FB1"},
        RequestCase{"StorageQuery", {kIoctlStorageQueryProperty, std::vector<std::uint8_t>(12, 0), 10000, false, false}, 0, ""},
        RequestCase{"MiniportTarget0",
                    {kIoctlScsiMiniport, Front(BuildMiniportIdentifyRequest(0), 60), 557, true, true},
                    44,
                    "T0"}),
    [](const auto& row) { return std::string(row.param.name); });

// As on Windows, a drive opened without access rights answers only the storage query.
TEST(EmulatedRequestTest, SmartFailsOnAHandleWithoutRights) {
  const SnapshotDrives drives = OneDriveOnePort(RW);
  const EmulatedDeviceControl devices(drives);
  const DeviceHandle handle = devices.Open(PhysicalDrivePath(1), kStorageQueryOpen);
  ASSERT_TRUE(handle.valid());
  SmartVersionReply version{};
  EXPECT_FALSE(handle.Request(kSmartGetVersion, {}, version));
  SmartIdentifyReply reply{};
  EXPECT_FALSE(handle.Request(kSmartRcvDriveData, BuildSmartIdentifyRequest(1, 0xEC), reply));
  StorageQueryReply descriptor{};
  std::uint32_t returned = 0;
  EXPECT_TRUE(handle.Request(kIoctlStorageQueryProperty, StorageQueryRequest{}, descriptor, &returned));
  EXPECT_EQ(returned, 40u);
  EXPECT_EQ(descriptor[39], 0x11);
  EXPECT_EQ(descriptor[40], 0x00);
}

// The identify request carries the drive's own number and head register.
TEST(EmulatedRequestTest, SmartIdentifyMustNameTheOpenedDrive) {
  const SnapshotDrives drives = OneDriveOnePort(RW);
  const EmulatedDeviceControl devices(drives);
  const DeviceHandle handle = devices.Open(PhysicalDrivePath(1), kSmartOpen);
  SmartIdentifyReply reply{};
  EXPECT_FALSE(handle.Request(kSmartRcvDriveData, BuildSmartIdentifyRequest(3, 0xEC), reply));
  EXPECT_TRUE(handle.Request(kSmartRcvDriveData, BuildSmartIdentifyRequest(1, 0xEC), reply));
}

TEST(EmulatedDeviceCountsTest, CountsAttemptsOpensAndCloses) {
  const SnapshotDrives drives = OneDriveOnePort(RW);
  const EmulatedDeviceControl devices(drives);
  {
    const DeviceHandle a = devices.Open(PhysicalDrivePath(1), kSmartOpen);
    DeviceHandle b = devices.Open(ScsiPortPath(2), kScsiPortOpen);
    const DeviceHandle missing = devices.Open(PhysicalDrivePath(7), kSmartOpen);
    EXPECT_EQ(devices.Counts(), (DeviceCounts{3, 2, 0, 0}));
    b.reset();
    EXPECT_EQ(devices.Counts(), (DeviceCounts{3, 2, 1, 0}));
    DeviceHandle moved = std::move(b);
  }
  EXPECT_EQ(devices.Counts(), (DeviceCounts{3, 2, 2, 0}));
}

}  // namespace
}  // namespace orv
