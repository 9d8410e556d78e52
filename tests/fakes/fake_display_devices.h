#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "platform/display_devices.h"

namespace orv::test {

// EnumDisplayDevicesA answering device 0 with given fields, or finding none.
class FakeDisplayDevices final : public DisplayDevices {
 public:
  std::optional<DisplayDeviceFields> device;  // nullopt: no device 0
  mutable int calls = 0;

  bool ReadFirstDevice(DisplayDeviceFields& out) const override {
    ++calls;
    if (!device) return false;
    out = *device;
    return true;
  }

  // Device 0 with this identifier, zero after it within the field.
  void Answers(const std::string& id) {
    DisplayDeviceFields fields;
    std::copy_n(id.begin(), std::min(id.size(), fields.deviceId.size()), fields.deviceId.begin());
    device = fields;
  }
};

}  // namespace orv::test
