#pragma once
// The drives of a snapshot as their drivers would answer. Only the exact requests the library is
// meant to send are answered (control code, input and output sizes, every field it sets); any
// other request fails as an unknown one does on a real driver, so a replay also checks our
// requests. A drive opened with no access rights answers only the storage query, as on Windows.
// Opens and closes are counted, so tests can see that every open device was closed.

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/device_control.h"
#include "platform/emulated/snapshot.h"

namespace orv {

struct DeviceCounts {
  std::uint32_t openAttempts = 0;
  std::uint32_t opens = 0;
  std::uint32_t closes = 0;
  std::uint32_t strayHandles = 0;  // requests or closes on a handle that is not open

  friend bool operator==(const DeviceCounts&, const DeviceCounts&) = default;
};

class EmulatedDeviceControl final : public DeviceControl {
 public:
  explicit EmulatedDeviceControl(const SnapshotDrives& drives) : drives_(drives) {}
  EmulatedDeviceControl(const EmulatedDeviceControl&) = delete;
  EmulatedDeviceControl& operator=(const EmulatedDeviceControl&) = delete;

  [[nodiscard]] DeviceCounts Counts() const;

 private:
  struct OpenedDevice {
    const SnapshotPhysicalDrive* drive = nullptr;  // one of the two is set
    const SnapshotScsiPort* port = nullptr;
    bool readWrite = false;  // opened with GENERIC_READ and GENERIC_WRITE
  };

  std::optional<DeviceHandleValue> OpenDevice(const DevicePath& path, DeviceOpenMode mode) const override;
  bool ControlDevice(DeviceHandleValue device, std::uint32_t code, std::span<const std::uint8_t> input,
                     std::span<std::uint8_t> output, std::uint32_t& returned) const override;
  void CloseDevice(DeviceHandleValue device) const override;

  std::optional<OpenedDevice> Opening(const DevicePath& path, DeviceOpenMode mode) const;

  const SnapshotDrives& drives_;
  mutable std::mutex mutex_;
  mutable std::map<DeviceHandleValue, OpenedDevice> open_;
  mutable DeviceHandleValue next_ = 0x100;
  mutable DeviceCounts counts_;
};

}  // namespace orv
