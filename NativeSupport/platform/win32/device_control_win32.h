#pragma once

#include "platform/device_control.h"

namespace orv::win32 {

class Win32DeviceControl final : public DeviceControl {
 private:
  std::optional<DeviceHandleValue> OpenDevice(const DevicePath& path, DeviceOpenMode mode) const override;
  bool ControlDevice(DeviceHandleValue device, std::uint32_t code, std::span<const std::uint8_t> input,
                     std::span<std::uint8_t> output, std::uint32_t& returned) const override;
  void CloseDevice(DeviceHandleValue device) const override;
};

}  // namespace orv::win32
