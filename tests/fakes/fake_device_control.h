#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/device_control.h"

namespace orv::test {

// Devices scripted per test: which paths open, and how each request is answered. It keeps the
// path of every open attempt in order and counts what is still open, so that tests can see the
// methods' order and that every handle was closed.
class FakeDeviceControl final : public DeviceControl {
 public:
  using OpenRule = std::function<bool(const std::string& path, DeviceOpenMode mode)>;
  using Responder = std::function<bool(const std::string& path, std::uint32_t code, std::span<const std::uint8_t> input,
                                       std::span<std::uint8_t> output, std::uint32_t& returned)>;

  OpenRule opens;     // null: nothing opens
  Responder answers;  // null: every request fails

  mutable std::vector<std::string> attempts;  // every path asked for, in order
  mutable int stillOpen = 0;
  mutable int strayHandles = 0;

 private:
  std::optional<DeviceHandleValue> OpenDevice(const DevicePath& path, DeviceOpenMode mode) const override {
    attempts.emplace_back(path.view());
    if (!opens || !opens(attempts.back(), mode)) return std::nullopt;
    const DeviceHandleValue handle = next_;
    next_ += 4;
    open_[handle] = attempts.back();
    ++stillOpen;
    return handle;
  }

  bool ControlDevice(DeviceHandleValue device, std::uint32_t code, std::span<const std::uint8_t> input,
                     std::span<std::uint8_t> output, std::uint32_t& returned) const override {
    const auto found = open_.find(device);
    if (found == open_.end()) {
      ++strayHandles;
      return false;
    }
    return answers && answers(found->second, code, input, output, returned);
  }

  void CloseDevice(DeviceHandleValue device) const override {
    if (open_.erase(device) == 0) {
      ++strayHandles;
      return;
    }
    --stillOpen;
  }

  mutable std::map<DeviceHandleValue, std::string> open_;
  mutable DeviceHandleValue next_ = 0x40;
};

}  // namespace orv::test
