#include "sources/storage/drive_methods.h"

#include <algorithm>

#include "sources/storage/descriptor_text.h"
#include "sources/storage/drive_requests.h"
#include "sources/storage/drive_serial_choice.h"
#include "sources/storage/identify_serial.h"

namespace orv {
namespace {

using namespace drive_records;

template <std::size_t Offset, std::size_t N>
IdentifyWords IdentifyDataAt(const std::array<std::uint8_t, N>& area) {
  static_assert(Offset + kIdentifyBytes <= N);
  return IdentifyWordsFrom(std::span<const std::uint8_t, kIdentifyBytes>(area.data() + Offset, kIdentifyBytes));
}

// A failed request counts as a map of 0, as the cleared reply would read.
std::uint8_t IdeDeviceMap(const DeviceHandle& drive) {
  SmartVersionReply version{};
  if (!drive.Request(kSmartGetVersion, {}, version)) return 0;
  return static_cast<std::uint8_t>(Load<get_version::kIdeDeviceMap>(version));
}

}  // namespace

// Every handle is closed by its owner at the end of its loop step, before the next device is
// opened, whatever its requests answered.
bool ReadDrivesBySmart(const DeviceControl& devices, HardDriveSerialText& result) {
  bool answered = false;
  for (std::uint32_t d = 0; d < kDriveNumbersTried; ++d) {
    const DeviceHandle drive = devices.Open(PhysicalDrivePath(d), kSmartOpen);
    if (!drive.valid()) continue;
    // Any non-zero map lets every drive that opens be asked; it is not tested bit by bit.
    const std::uint8_t map = IdeDeviceMap(drive);
    if (map == 0) continue;
    const SmartIdentifyRequest request = BuildSmartIdentifyRequest(d, IdentifyCommandFor(map, d));
    SmartIdentifyReply reply{};
    if (!drive.Request(kSmartRcvDriveData, request, reply)) continue;
    answered = true;
    DecodeIdentifySerial(IdentifyDataAt<smart_identify::kIdentifyOffset>(reply), result);
  }
  return answered;
}

bool ReadDrivesByScsiMiniport(const DeviceControl& devices, HardDriveSerialText& result) {
  bool answered = false;
  for (std::uint32_t p = 0; p < kScsiPortsTried; ++p) {
    const DeviceHandle port = devices.Open(ScsiPortPath(p), kScsiPortOpen);
    if (!port.valid()) continue;
    for (std::uint8_t target = 0; target < kScsiTargetsTried; ++target) {
      MiniportArea area = BuildMiniportIdentifyRequest(target);
      const auto request = std::span<const std::uint8_t>(area).first(miniport_identify::kInputSize);
      if (!port.Request(kIoctlScsiMiniport, request, area)) continue;
      // A reply whose model number is empty is not taken as a drive's.
      if (area[miniport_identify::kModelFirstByte] == 0) continue;
      answered = true;
      DecodeIdentifySerial(IdentifyDataAt<miniport_identify::kIdentifyOffset>(area), result);
    }
  }
  return answered;
}

bool ReadDrivesByStorageQuery(const DeviceControl& devices, HardDriveSerialText& result) {
  bool answered = false;
  const StorageQueryRequest query{};  // the standard query of the device property
  StorageQueryReply reply;
  for (std::uint32_t d = 0; d < kDriveNumbersTried; ++d) {
    const DeviceHandle drive = devices.Open(PhysicalDrivePath(d), kStorageQueryOpen);
    if (!drive.valid()) continue;
    reply.fill(0);
    std::uint32_t returned = 0;
    if (!drive.Request(kIoctlStorageQueryProperty, query, reply, &returned)) continue;
    // Only what the device reported is read: its offsets are data, not promises.
    const auto reported = std::span<const std::uint8_t>(reply).first(std::min<std::size_t>(returned, reply.size()));
    FieldBuffer field{};
    ConvertDescriptorSerial(reported, field);
    if (OfferDriveSerial(field, result)) answered = true;
  }
  return answered;
}

bool ReadDrivesBySmartFallback(const DeviceControl& devices, HardDriveSerialText& result) {
  bool answered = false;
  for (std::uint32_t d = 0; d < kDriveNumbersTried; ++d) {
    const DeviceHandle drive = devices.Open(PhysicalDrivePath(d), kSmartFallbackOpen);
    if (!drive.valid()) continue;
    // Only the version request's success counts here; its map is not read.
    SmartVersionReply version{};
    if (!drive.Request(kSmartGetVersion, {}, version)) continue;
    SmartFallbackArea area = BuildSmartFallbackRequest();
    const auto request = std::span<const std::uint8_t>(area).first(smart_fallback::kInputSize);
    if (!drive.Request(kSmartRcvDriveData, request, area)) continue;
    answered = true;
    DecodeIdentifySerial(IdentifyDataAt<smart_fallback::kIdentifyOffset>(area), result);
  }
  return answered;
}

}  // namespace orv
