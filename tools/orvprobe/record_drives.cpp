#include "record_drives.h"

#include <algorithm>

#include "sources/storage/drive_requests.h"

namespace orv::probe {
namespace {

using namespace drive_records;

template <std::size_t N>
Bytes IdentifyDataAt(const std::array<std::uint8_t, N>& area, std::size_t offset) {
  return Bytes(area.begin() + static_cast<std::ptrdiff_t>(offset),
               area.begin() + static_cast<std::ptrdiff_t>(offset + kIdentifyBytes));
}

std::optional<Bytes> SmartIdentify(const DeviceHandle& drive, std::uint32_t number, std::uint8_t command) {
  SmartIdentifyReply reply{};
  if (!drive.Request(kSmartRcvDriveData, BuildSmartIdentifyRequest(number, command), reply)) return std::nullopt;
  return IdentifyDataAt(reply, smart_identify::kIdentifyOffset);
}

std::optional<Bytes> SmartFallbackIdentify(const DeviceHandle& drive) {
  SmartFallbackArea area = BuildSmartFallbackRequest();
  const auto request = std::span<const std::uint8_t>(area).first(smart_fallback::kInputSize);
  if (!drive.Request(kSmartRcvDriveData, request, area)) return std::nullopt;
  return IdentifyDataAt(area, smart_fallback::kIdentifyOffset);
}

// The SMART answers, through the open with read and write access.
void RecordSmart(const DeviceHandle& drive, SnapshotPhysicalDrive& recorded) {
  SmartVersionReply version{};
  if (drive.Request(kSmartGetVersion, {}, version)) {
    recorded.smartIdeDeviceMap = static_cast<std::uint8_t>(Load<get_version::kIdeDeviceMap>(version));
  }
  recorded.identifyDevice = SmartIdentify(drive, recorded.number, kIdentifyDevice);
  recorded.identifyPacketDevice = SmartIdentify(drive, recorded.number, kIdentifyPacketDevice);
  recorded.fallbackIdentify = SmartFallbackIdentify(drive);
}

// The descriptor as far as the device reported it; that count bounds what the source reads.
std::optional<Bytes> StorageDescriptor(const DeviceHandle& drive) {
  StorageQueryReply reply{};
  std::uint32_t returned = 0;
  if (!drive.Request(kIoctlStorageQueryProperty, StorageQueryRequest{}, reply, &returned)) return std::nullopt;
  const std::size_t count = std::min<std::size_t>(returned, reply.size());
  return Bytes(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(count));
}

std::optional<SnapshotPhysicalDrive> RecordPhysicalDrive(const DeviceControl& devices, std::uint32_t number) {
  SnapshotPhysicalDrive recorded;
  recorded.number = number;
  bool opens = false;
  if (const DeviceHandle drive = devices.Open(PhysicalDrivePath(number), kSmartOpen); drive.valid()) {
    opens = true;
    RecordSmart(drive, recorded);
  } else {
    recorded.access = SnapshotDriveAccess::QueryOnly;
  }
  if (const DeviceHandle drive = devices.Open(PhysicalDrivePath(number), kStorageQueryOpen); drive.valid()) {
    opens = true;
    recorded.storageDescriptor = StorageDescriptor(drive);
  }
  if (!opens) return std::nullopt;
  return recorded;
}

std::optional<SnapshotScsiPort> RecordScsiPort(const DeviceControl& devices, std::uint32_t number) {
  const DeviceHandle port = devices.Open(ScsiPortPath(number), kScsiPortOpen);
  if (!port.valid()) return std::nullopt;
  SnapshotScsiPort recorded;
  recorded.port = number;
  for (std::uint8_t target = 0; target < kScsiTargetsTried; ++target) {
    MiniportArea area = BuildMiniportIdentifyRequest(target);
    const auto request = std::span<const std::uint8_t>(area).first(miniport_identify::kInputSize);
    // Recorded whatever its model byte says: judging the reply is the source's part.
    if (port.Request(kIoctlScsiMiniport, request, area)) {
      recorded.targets[target] = IdentifyDataAt(area, miniport_identify::kIdentifyOffset);
    }
  }
  return recorded;
}

}  // namespace

SnapshotDrives RecordDrives(const DeviceControl& devices) {
  SnapshotDrives drives;
  for (std::uint32_t number = 0; number < kDriveNumbersTried; ++number) {
    if (auto drive = RecordPhysicalDrive(devices, number)) drives.physical.push_back(std::move(*drive));
  }
  for (std::uint32_t number = 0; number < kScsiPortsTried; ++number) {
    if (auto port = RecordScsiPort(devices, number)) drives.scsi.push_back(std::move(*port));
  }
  return drives;
}

}  // namespace orv::probe
