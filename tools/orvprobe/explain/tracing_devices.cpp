#include "explain/trace_format.h"
#include "explain/tracing_platform.h"
#include "platform/drive_records.h"

namespace orv::probe {
namespace {

std::string ControlCodeName(std::uint32_t code) {
  using namespace drive_records;
  switch (code) {
    case kSmartGetVersion:
      return "SMART_GET_VERSION";
    case kSmartRcvDriveData:
      return "SMART_RCV_DRIVE_DATA";
    case kIoctlScsiMiniport:
      return "IOCTL_SCSI_MINIPORT";
    case kIoctlStorageQueryProperty:
      return "IOCTL_STORAGE_QUERY_PROPERTY";
    default:
      return "control code " + Hex32(code);
  }
}

}  // namespace

std::optional<DeviceHandleValue> TracingDeviceControl::OpenDevice(const DevicePath& path, DeviceOpenMode mode) const {
  DeviceHandle inner = inner_.Open(path, mode);
  trace_.push_back({"CreateFileA " + std::string(path.view()) + ", access " + Hex32(mode.desiredAccess) + ", share " +
                        Hex32(mode.shareMode),
                    inner.valid() ? "opened" : "fails"});
  if (!inner.valid()) return std::nullopt;
  const DeviceHandleValue value = next_++;
  open_.emplace(value, TracedDevice{std::move(inner), std::string(path.view())});
  return value;
}

bool TracingDeviceControl::ControlDevice(DeviceHandleValue device, std::uint32_t code,
                                         std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                                         std::uint32_t& returned) const {
  const TracedDevice& traced = open_.at(device);
  // Taken before the request, which may write over the input when both share bytes.
  std::string call = "DeviceIoControl " + ControlCodeName(code) + " to " + traced.path + ", " +
                     std::to_string(input.size()) + " bytes in, " + std::to_string(output.size()) + " out";
  const bool ok = traced.inner.Request(code, input, output, &returned);
  trace_.push_back({std::move(call), ok ? "answered, " + std::to_string(returned) + " bytes" : std::string("fails")});
  return ok;
}

void TracingDeviceControl::CloseDevice(DeviceHandleValue device) const {
  const auto it = open_.find(device);
  if (it == open_.end()) return;
  std::string path = std::move(it->second.path);
  open_.erase(it);  // closes the inner device
  trace_.push_back({"CloseHandle " + path, "closed"});
}

}  // namespace orv::probe
