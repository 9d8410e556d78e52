#pragma once

#include "platform/device_control.h"
#include "platform/emulated/snapshot.h"

namespace orv::probe {

// What every PhysicalDrive and Scsi port the drive source tries answers to its requests: the
// access that opens, the SMART version, identify data for 0xEC and 0xA1, the reduced identify
// request, the storage descriptor, and the miniport identify of targets 0 and 1. Only these read
// requests are sent, built exactly as the source builds them; nothing is ever written to a drive.
// Devices that do not open at all are left out, as a replay does not open them either.
[[nodiscard]] SnapshotDrives RecordDrives(const DeviceControl& devices);

}  // namespace orv::probe
