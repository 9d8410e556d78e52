#include <algorithm>

#include "explain/trace_format.h"
#include "explain/tracing_platform.h"
#include "printable_text.h"

namespace orv::probe {
namespace {

// A fixed text field up to its first zero, or all of it when it has none.
std::span<const std::uint8_t> FieldText(std::span<const std::uint8_t> field) {
  return field.first(static_cast<std::size_t>(std::find(field.begin(), field.end(), 0) - field.begin()));
}

}  // namespace

bool TracingDisplayDevices::ReadFirstDevice(DisplayDeviceFields& device) const {
  const bool ok = inner_.ReadFirstDevice(device);
  std::string answer = "fails: no device 0";
  if (ok) {
    answer = "answered, DeviceID " + QuotedText(FieldText(device.deviceId)) + ", DeviceString " +
             QuotedText(FieldText(device.deviceString)) + ", StateFlags " + Hex32(device.stateFlags);
  }
  trace_.push_back({"EnumDisplayDevicesA device 0", answer});
  return ok;
}

}  // namespace orv::probe
