#include "platform/win32/display_devices_win32.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/win32/win32.h"

namespace orv::win32 {

// The layout the binding values were issued with: cb, DeviceName[32], DeviceString[128],
// StateFlags, DeviceID[128], DeviceKey[128].
static_assert(sizeof(DISPLAY_DEVICEA) == 424);
static_assert(offsetof(DISPLAY_DEVICEA, DeviceString) == 36);
static_assert(offsetof(DISPLAY_DEVICEA, DeviceID) == 168);
static_assert(sizeof(DISPLAY_DEVICEA::DeviceID) == kDisplayDeviceIdSize);
static_assert(sizeof(DISPLAY_DEVICEA::DeviceString) == kDisplayDeviceStringSize);

bool Win32DisplayDevices::ReadFirstDevice(DisplayDeviceFields& device) const {
  // Zeroed, so that a field the system leaves alone reads as empty rather than as stack bytes.
  DISPLAY_DEVICEA answer{};
  answer.cb = sizeof answer;
  if (!::EnumDisplayDevicesA(nullptr, 0, &answer, 0)) return false;
  const auto byte = [](CHAR c) { return static_cast<std::uint8_t>(c); };
  std::transform(std::begin(answer.DeviceString), std::end(answer.DeviceString), device.deviceString.begin(), byte);
  std::transform(std::begin(answer.DeviceID), std::end(answer.DeviceID), device.deviceId.begin(), byte);
  device.stateFlags = answer.StateFlags;
  return true;
}

}  // namespace orv::win32
