#pragma once
// Device control as CreateFileA, DeviceIoControl and CloseHandle offer it: open a device by
// path, send it synchronous control requests, close it. Only the owner DeviceHandle can close,
// so no path can leave a device open.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace orv {

inline constexpr std::uint32_t kGenericRead = 0x80000000;
inline constexpr std::uint32_t kGenericWrite = 0x40000000;
inline constexpr std::uint32_t kFileShareRead = 0x1;
inline constexpr std::uint32_t kFileShareWrite = 0x2;
inline constexpr std::uint32_t kFileShareDelete = 0x4;

// dwDesiredAccess and dwShareMode of one open.
struct DeviceOpenMode {
  std::uint32_t desiredAccess = 0;
  std::uint32_t shareMode = 0;

  friend bool operator==(const DeviceOpenMode&, const DeviceOpenMode&) = default;
};

// A device path such as \\.\PhysicalDrive3, zero-terminated in a fixed area so that forming it
// needs no allocation.
class DevicePath {
 public:
  // prefix, the number in decimal without leading zeros, suffix; cut to what the area holds.
  [[nodiscard]] static DevicePath Numbered(std::string_view prefix, std::uint32_t number, std::string_view suffix);

  [[nodiscard]] const char* c_str() const { return text_.data(); }
  [[nodiscard]] std::string_view view() const { return {text_.data(), size_}; }

 private:
  void Append(char c);

  std::array<char, 32> text_{};
  std::size_t size_ = 0;
};

// What identifies an open device to the binding that opened it (a HANDLE under Win32).
using DeviceHandleValue = std::uintptr_t;

class DeviceControl;

// Owns one open device and closes it when it goes.
class DeviceHandle {
 public:
  DeviceHandle() = default;
  DeviceHandle(const DeviceControl& devices, DeviceHandleValue value) : devices_(&devices), value_(value) {}
  ~DeviceHandle() { reset(); }
  DeviceHandle(const DeviceHandle&) = delete;
  DeviceHandle& operator=(const DeviceHandle&) = delete;
  DeviceHandle(DeviceHandle&& other) noexcept
      : devices_(std::exchange(other.devices_, nullptr)), value_(std::exchange(other.value_, 0)) {}
  DeviceHandle& operator=(DeviceHandle&& other) noexcept {
    if (this != &other) {
      reset();
      devices_ = std::exchange(other.devices_, nullptr);
      value_ = std::exchange(other.value_, 0);
    }
    return *this;
  }

  [[nodiscard]] bool valid() const { return devices_ != nullptr; }

  // As DeviceIoControl without OVERLAPPED: true when the request succeeded; `returned`, when
  // given, receives the byte count the device reported. Input and output may share bytes: the
  // request is taken from the input before the output is written.
  [[nodiscard]] bool Request(std::uint32_t code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                             std::uint32_t* returned = nullptr) const;

  void reset();

 private:
  const DeviceControl* devices_ = nullptr;
  DeviceHandleValue value_ = 0;
};

class DeviceControl {
 public:
  virtual ~DeviceControl() = default;

  // As CreateFileA(path, access, share, no security attributes, OPEN_EXISTING, flags 0, no
  // template); an empty owner when the device does not open.
  [[nodiscard]] DeviceHandle Open(const DevicePath& path, DeviceOpenMode mode) const {
    const std::optional<DeviceHandleValue> value = OpenDevice(path, mode);
    return value ? DeviceHandle(*this, *value) : DeviceHandle();
  }

 private:
  friend class DeviceHandle;

  [[nodiscard]] virtual std::optional<DeviceHandleValue> OpenDevice(const DevicePath& path,
                                                                    DeviceOpenMode mode) const = 0;
  [[nodiscard]] virtual bool ControlDevice(DeviceHandleValue device, std::uint32_t code,
                                           std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                                           std::uint32_t& returned) const = 0;
  virtual void CloseDevice(DeviceHandleValue device) const = 0;
};

inline bool DeviceHandle::Request(std::uint32_t code, std::span<const std::uint8_t> input,
                                  std::span<std::uint8_t> output, std::uint32_t* returned) const {
  if (devices_ == nullptr) return false;
  std::uint32_t count = 0;
  const bool ok = devices_->ControlDevice(value_, code, input, output, count);
  if (returned != nullptr) *returned = count;
  return ok;
}

inline void DeviceHandle::reset() {
  if (devices_ != nullptr) std::exchange(devices_, nullptr)->CloseDevice(std::exchange(value_, 0));
}

}  // namespace orv
