#pragma once
// Display-device enumeration: the first display adapter of the system, as EnumDisplayDevicesA
// fills a DISPLAY_DEVICEA for it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orv {

// The text fields of DISPLAY_DEVICEA are fixed areas; a text fills its area up to the first zero
// byte, and one that fills it entirely has no zero at all.
inline constexpr std::size_t kDisplayDeviceStringSize = 128;
inline constexpr std::size_t kDisplayDeviceIdSize = 128;

// The fields of device 0 that are read: the identifier for the binding value, the description
// and state flags only for people reading a recording.
struct DisplayDeviceFields {
  std::array<std::uint8_t, kDisplayDeviceStringSize> deviceString{};
  std::uint32_t stateFlags = 0;
  std::array<std::uint8_t, kDisplayDeviceIdSize> deviceId{};
};

class DisplayDevices {
 public:
  virtual ~DisplayDevices() = default;

  // As EnumDisplayDevicesA(null, 0, &device, 0) with device.cb 424: the adapters of the system
  // (not the monitors of one), device index 0, no device interface name asked for. False when
  // there is no device 0; then `device` is left as it was.
  [[nodiscard]] virtual bool ReadFirstDevice(DisplayDeviceFields& device) const = 0;
};

}  // namespace orv
