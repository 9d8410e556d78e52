#include "platform/win32/device_control_win32.h"

#include "platform/win32/unique.h"
#include "platform/win32/win32.h"

namespace orv::win32 {
namespace {

HANDLE AsHandle(DeviceHandleValue device) { return reinterpret_cast<HANDLE>(device); }

}  // namespace

std::optional<DeviceHandleValue> Win32DeviceControl::OpenDevice(const DevicePath& path, DeviceOpenMode mode) const {
  const HANDLE device =
      ::CreateFileA(path.c_str(), mode.desiredAccess, mode.shareMode, nullptr, OPEN_EXISTING, 0, nullptr);
  if (!FileTraits::Valid(device)) return std::nullopt;
  return reinterpret_cast<DeviceHandleValue>(device);
}

// Synchronous: no OVERLAPPED, so the byte count must have a place to go.
bool Win32DeviceControl::ControlDevice(DeviceHandleValue device, std::uint32_t code,
                                       std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                                       std::uint32_t& returned) const {
  DWORD count = 0;
  void* in = input.empty() ? nullptr : const_cast<std::uint8_t*>(input.data());
  void* out = output.empty() ? nullptr : output.data();
  const BOOL ok = ::DeviceIoControl(AsHandle(device), code, in, static_cast<DWORD>(input.size()), out,
                                    static_cast<DWORD>(output.size()), &count, nullptr);
  returned = count;
  return ok != FALSE;
}

void Win32DeviceControl::CloseDevice(DeviceHandleValue device) const { static_cast<void>(::CloseHandle(AsHandle(device))); }

}  // namespace orv::win32
