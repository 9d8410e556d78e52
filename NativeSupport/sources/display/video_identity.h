#pragma once
// The display adapter's binding bytes: the device identifier Windows reports for display device
// 0, exactly as it stands, with no terminating zero.

#include "bounded_bytes.h"
#include "platform/display_devices.h"

namespace orv {

using VideoIdentity = BoundedBytes<kDisplayDeviceIdSize>;

// The DeviceID bytes before the first zero, never more than the field's 128. Only device 0
// counts, whatever its state flags; no device, or an empty identifier, leaves it empty.
[[nodiscard]] VideoIdentity BuildVideoIdentity(const DisplayDeviceFields& device);

// Empties `identity` and fills it from device 0; stays empty when there is none.
void CollectVideoIdentity(const DisplayDevices& devices, VideoIdentity& identity);

}  // namespace orv
