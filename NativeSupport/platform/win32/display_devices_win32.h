#pragma once

#include "platform/display_devices.h"

namespace orv::win32 {

class Win32DisplayDevices final : public DisplayDevices {
 public:
  bool ReadFirstDevice(DisplayDeviceFields& device) const override;
};

}  // namespace orv::win32
