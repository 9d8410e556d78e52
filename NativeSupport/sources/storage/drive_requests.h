#pragma once
// The requests of the drive methods, built as bytes. The recorder sends the very same ones, so a
// recording holds the answers to what the library asks.

#include <array>
#include <cstdint>

#include "platform/device_control.h"
#include "platform/drive_records.h"

namespace orv {

inline constexpr std::uint32_t kDriveNumbersTried = 16;  // PhysicalDrive0 to 15
inline constexpr std::uint32_t kScsiPortsTried = 16;     // Scsi0: to Scsi15:
inline constexpr std::uint8_t kScsiTargetsTried = 2;     // targets 0 and 1 of each port

[[nodiscard]] DevicePath PhysicalDrivePath(std::uint32_t drive);  // \\.\PhysicalDrive<drive>
[[nodiscard]] DevicePath ScsiPortPath(std::uint32_t port);        // \\.\Scsi<port>:

inline constexpr std::uint32_t kReadWrite = kGenericRead | kGenericWrite;
inline constexpr DeviceOpenMode kSmartOpen{kReadWrite, kFileShareRead | kFileShareWrite};
inline constexpr DeviceOpenMode kScsiPortOpen{kReadWrite, kFileShareRead | kFileShareWrite};
inline constexpr DeviceOpenMode kStorageQueryOpen{0, kFileShareRead | kFileShareWrite};
inline constexpr DeviceOpenMode kSmartFallbackOpen{kReadWrite, kFileShareRead | kFileShareWrite | kFileShareDelete};

using SmartVersionReply = std::array<std::uint8_t, drive_records::get_version::kSize>;
using SmartIdentifyRequest = std::array<std::uint8_t, drive_records::smart_identify::kInputSize>;
using SmartIdentifyReply = std::array<std::uint8_t, drive_records::smart_identify::kReplySize>;
using SmartFallbackArea = std::array<std::uint8_t, drive_records::smart_fallback::kAreaSize>;
using MiniportArea = std::array<std::uint8_t, drive_records::miniport_identify::kAreaSize>;
using StorageQueryRequest = std::array<std::uint8_t, drive_records::storage_query::kSize>;
using StorageQueryReply = std::array<std::uint8_t, drive_records::storage_query::kReplySize>;

// 0xA0 for an even drive number, 0xB0 for an odd one.
[[nodiscard]] constexpr std::uint8_t DriveHeadRegister(std::uint32_t drive) {
  return static_cast<std::uint8_t>(0xA0 | ((drive & 1) << 4));
}

// Bit d + 4 of the 8-bit device map selects IDENTIFY PACKET DEVICE for drive d; drives 4 and up
// always get IDENTIFY DEVICE, since the map has no bit for them.
[[nodiscard]] constexpr std::uint8_t IdentifyCommandFor(std::uint8_t ideDeviceMap, std::uint32_t drive) {
  const std::uint32_t shifted = drive < 8 ? (std::uint32_t{ideDeviceMap} >> drive) : 0;
  return (shifted & 0x10) != 0 ? drive_records::kIdentifyPacketDevice : drive_records::kIdentifyDevice;
}

[[nodiscard]] SmartIdentifyRequest BuildSmartIdentifyRequest(std::uint32_t drive, std::uint8_t command);
[[nodiscard]] SmartFallbackArea BuildSmartFallbackRequest();
[[nodiscard]] MiniportArea BuildMiniportIdentifyRequest(std::uint8_t target);

}  // namespace orv
