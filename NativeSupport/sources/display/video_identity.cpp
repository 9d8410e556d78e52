#include "sources/display/video_identity.h"

namespace orv {

VideoIdentity BuildVideoIdentity(const DisplayDeviceFields& device) {
  VideoIdentity identity;
  identity.Append(TextBeforeFirstZero(device.deviceId));
  return identity;
}

void CollectVideoIdentity(const DisplayDevices& devices, VideoIdentity& identity) {
  identity.clear();
  DisplayDeviceFields device;
  if (!devices.ReadFirstDevice(device)) return;
  identity = BuildVideoIdentity(device);
}

}  // namespace orv
