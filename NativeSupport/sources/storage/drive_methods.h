#pragma once
// The four ways of asking the machine's drives for their identity, each walking its fixed range
// of devices in rising order and offering what it reads to the collection's result. Each returns
// whether it answered, which decides whether the next is tried.

#include "platform/device_control.h"
#include "sources/storage/hard_drive_serial_text.h"

namespace orv {

// SMART identify through each PhysicalDrive that reports a non-zero IDE device map; answers when
// one identify request succeeded.
bool ReadDrivesBySmart(const DeviceControl& devices, HardDriveSerialText& result);

// The miniport identify of targets 0 and 1 on each Scsi port; answers when a reply succeeded with
// a non-zero first model number byte.
bool ReadDrivesByScsiMiniport(const DeviceControl& devices, HardDriveSerialText& result);

// The storage device descriptor of each PhysicalDrive, opened with no access rights; answers only
// when one of its own offers was taken.
bool ReadDrivesByStorageQuery(const DeviceControl& devices, HardDriveSerialText& result);

// The reduced SMART identify request on each PhysicalDrive whose SMART version request succeeds;
// answers when one identify request succeeded.
bool ReadDrivesBySmartFallback(const DeviceControl& devices, HardDriveSerialText& result);

}  // namespace orv
