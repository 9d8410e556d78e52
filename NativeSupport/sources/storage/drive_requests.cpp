#include "sources/storage/drive_requests.h"

namespace orv {

using namespace drive_records;

DevicePath PhysicalDrivePath(std::uint32_t drive) { return DevicePath::Numbered("\\\\.\\PhysicalDrive", drive, ""); }

DevicePath ScsiPortPath(std::uint32_t port) { return DevicePath::Numbered("\\\\.\\Scsi", port, ":"); }

SmartIdentifyRequest BuildSmartIdentifyRequest(std::uint32_t drive, std::uint8_t command) {
  SmartIdentifyRequest request{};
  Store<send_cmd_in::kBufferSize>(request, kIdentifyBytes);
  Store<send_cmd_in::kSectorCount>(request, 1);
  Store<send_cmd_in::kDriveHead>(request, DriveHeadRegister(drive));
  Store<send_cmd_in::kCommand>(request, command);
  Store<send_cmd_in::kDriveNumber>(request, drive);
  return request;
}

// Only the command register is set: buffer size, drive number, head and sector count stay zero,
// unlike in the first method's request.
SmartFallbackArea BuildSmartFallbackRequest() {
  SmartFallbackArea area{};
  Store<send_cmd_in::kCommand>(area, kIdentifyDevice);
  return area;
}

MiniportArea BuildMiniportIdentifyRequest(std::uint8_t target) {
  constexpr std::size_t base = miniport_identify::kCommandOffset;
  MiniportArea area{};
  Store<srb_io_control::kHeaderLength>(area, srb_io_control::kSize);
  constexpr std::array<std::uint8_t, 8> kSignature = {'S', 'C', 'S', 'I', 'D', 'I', 'S', 'K'};
  for (std::size_t i = 0; i < kSignature.size(); ++i) area[srb_io_control::kSignature.offset + i] = kSignature[i];
  Store<srb_io_control::kTimeout>(area, miniport_identify::kTimeoutSeconds);
  Store<srb_io_control::kControlCode>(area, kIoctlScsiMiniportIdentify);
  Store<srb_io_control::kLength>(area, miniport_identify::kLength);
  Store<Field{base + send_cmd_in::kCommand.offset, 1}>(area, kIdentifyDevice);
  Store<Field{base + send_cmd_in::kDriveNumber.offset, 1}>(area, target);
  return area;
}

}  // namespace orv
