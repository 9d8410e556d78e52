#include "sources/storage/hard_drive_serial.h"

#include <algorithm>

#include "sources/storage/drive_methods.h"

namespace orv {

HardDriveSerialText CollectHardDriveSerial(const Platform& platform) {
  HardDriveSerialText result{};
  if (platform.version.ReadVersion().platformId != kPlatformWin32Nt) return result;
  // The first method that answers ends the sequence, whether or not it took a serial.
  if (ReadDrivesBySmart(platform.devices, result)) return result;
  if (ReadDrivesByScsiMiniport(platform.devices, result)) return result;
  if (ReadDrivesByStorageQuery(platform.devices, result)) return result;
  static_cast<void>(ReadDrivesBySmartFallback(platform.devices, result));
  return result;
}

std::span<const std::uint8_t> HardDriveSerialBytes(const HardDriveSerialText& text) {
  if (text[0] == 0 || text.back() != 0) return {};
  return std::span(text).first(static_cast<std::size_t>(std::find(text.begin(), text.end(), std::uint8_t{0}) - text.begin()));
}

}  // namespace orv
