#include "events/event_drives.h"

#include <algorithm>
#include <array>
#include <span>

#include "events/event_values.h"
#include "hex_codec.h"
#include "platform/drive_records.h"
#include "platform/emulated/emulated_platform.h"
#include "sources/storage/descriptor_text.h"
#include "sources/storage/drive_text_classes.h"
#include "sources/storage/hard_drive_serial.h"
#include "sources/storage/identify_serial.h"

namespace orv::probe {
namespace {

// ATA identify data keeps the serial number in words 10 to 19: 20 characters, space padded.
constexpr std::size_t kSerialFirstByte = 20;
constexpr std::size_t kSerialChars = 20;
constexpr auto kOffsetField = drive_records::storage_descriptor::kSerialNumberOffset;

std::string CurrentSerial(const Snapshot& snapshot) {
  const EmulatedPlatform emulated(snapshot);
  const HardDriveSerialText text = CollectHardDriveSerial(emulated.view());
  const auto bytes = HardDriveSerialBytes(text);
  return {bytes.begin(), bytes.end()};
}

std::string IdentifySerial(const Bytes& data) {
  if (data.size() != kIdentifyDataSize) return {};
  const IdentifyCandidate candidate = BuildIdentifyCandidate(IdentifyWordsFrom(std::span<const std::uint8_t, 512>(data.data(), 512)));
  return TextOf(Bytes(candidate.begin(), candidate.end()));
}

std::string DescriptorSerial(const Bytes& descriptor) {
  FieldBuffer field{};
  const auto reported = std::span<const std::uint8_t>(descriptor).first(std::min(descriptor.size(), kMaxStorageDescriptorSize));
  ConvertDescriptorSerial(reported, field);
  return TextOf(Bytes(field.begin(), field.end()));
}

// The serial field as ATA stores text: each word's first character in its high-order byte.
void WriteIdentifySerial(Bytes& data, std::string_view serial) {
  std::string padded(serial);
  padded.resize(kSerialChars, ' ');
  for (std::size_t i = 0; i < kSerialChars; i += 2) {
    data[kSerialFirstByte + i] = static_cast<std::uint8_t>(padded[i + 1]);
    data[kSerialFirstByte + i + 1] = static_cast<std::uint8_t>(padded[i]);
  }
}

// The descriptor's serial as hex pairs of the pair-swapped text, a form the conversion reads back
// whatever the characters (plain text of hex digits alone would be read as hex). An odd length
// gets a trailing space, which the conversion cuts.
bool WriteDescriptorSerial(Bytes& descriptor, std::string_view serial) {
  std::string padded(serial);
  if (padded.size() % 2 != 0) padded.push_back(' ');
  for (std::size_t i = 0; i < padded.size(); i += 2) std::swap(padded[i], padded[i + 1]);
  const std::string hex = EncodeHex(BytesOf(padded));
  const std::size_t old = drive_records::LoadAt(descriptor, kOffsetField);
  const auto oldText = descriptor.begin() + static_cast<std::ptrdiff_t>(old);
  const auto oldEnd = std::find(oldText, descriptor.end(), std::uint8_t{0});
  const auto oldLength = static_cast<std::size_t>(oldEnd - oldText);
  // The old text is cleared so that no trace of the old drive's serial stays in the reply.
  std::fill(oldText, oldEnd, std::uint8_t{0});
  std::size_t at = old;
  if (hex.size() > oldLength) {  // it does not fit where the old one was: after the reply
    at = descriptor.size();
    if (at + hex.size() + 1 > kMaxStorageDescriptorSize) return false;
    descriptor.resize(at + hex.size() + 1, 0);
  }
  std::copy(hex.begin(), hex.end(), descriptor.begin() + static_cast<std::ptrdiff_t>(at));
  drive_records::StoreAt(descriptor, kOffsetField, static_cast<std::uint32_t>(at));
  return true;
}

bool GivesSerial(const std::optional<Bytes>& identify, const std::string& serial) {
  return identify && IdentifySerial(*identify) == serial;
}

bool DescriptorGives(const std::optional<Bytes>& descriptor, const std::string& serial) {
  return descriptor && descriptor->size() >= kOffsetField.end() && DescriptorSerial(*descriptor) == serial;
}

// A physical drive is the replaced one when any of its answers gives the serial; all its
// answers then carry the new one, so that an elevated and a standard user's read agree on it.
// False when the new serial does not fit the drive's descriptor.
bool ReplaceOnDrive(SnapshotPhysicalDrive& drive, const std::string& old, const std::string& serial) {
  const bool match = GivesSerial(drive.identifyDevice, old) || GivesSerial(drive.identifyPacketDevice, old) ||
                     GivesSerial(drive.fallbackIdentify, old) || DescriptorGives(drive.storageDescriptor, old);
  if (!match) return true;
  for (std::optional<Bytes>* identify : {&drive.identifyDevice, &drive.identifyPacketDevice, &drive.fallbackIdentify}) {
    if (*identify && (*identify)->size() == kIdentifyDataSize) WriteIdentifySerial(**identify, serial);
  }
  if (drive.storageDescriptor && !DescriptorSerial(*drive.storageDescriptor).empty()) {
    return WriteDescriptorSerial(*drive.storageDescriptor, serial);
  }
  return true;
}

// The identify data of a plain SATA disk: word 0 a fixed ATA device, the serial and a model.
Bytes NewDiskIdentify(std::string_view serial) {
  Bytes data(kIdentifyDataSize, 0);
  data[0] = 0x40;
  WriteIdentifySerial(data, serial);
  constexpr std::string_view kModel = "ORV SSD 1TB";
  constexpr std::size_t kModelFirstByte = 54;  // words 27 to 46
  std::string model(kModel);
  model.resize(40, ' ');
  for (std::size_t i = 0; i < model.size(); i += 2) {
    data[kModelFirstByte + i] = static_cast<std::uint8_t>(model[i + 1]);
    data[kModelFirstByte + i + 1] = static_cast<std::uint8_t>(model[i]);
  }
  return data;
}

bool IsSerialValue(std::string_view serial) {
  return IsPlainValue(serial, kSerialChars) && IsDriveTextLetterOrDigit(static_cast<std::uint8_t>(serial[0]));
}

}  // namespace

EventOutcome ReplaceDrive(Snapshot& snapshot, const std::optional<std::string>& value) {
  const std::string old = CurrentSerial(snapshot);
  if (old.empty()) return Refused("no drive gives a serial number, so there is none to replace");
  std::string serial = value.value_or(AnotherText(old.substr(0, kSerialChars)));
  if (!value && !IsSerialValue(serial)) serial = "ORV" + EncodeHex(BytesOf(AnotherText(old))).substr(0, 12);
  if (!IsSerialValue(serial)) {
    return Refused("the new serial must be 1 to 20 printable ASCII characters without spaces, the first a letter or a digit");
  }
  if (serial == old) return Refused("the drive already has the serial " + serial);
  for (SnapshotPhysicalDrive& drive : snapshot.drives.physical) {
    if (!ReplaceOnDrive(drive, old, serial)) return Refused("the new serial does not fit the drive's storage descriptor");
  }
  for (SnapshotScsiPort& port : snapshot.drives.scsi) {
    for (std::optional<Bytes>& target : port.targets) {
      if (GivesSerial(target, old)) WriteIdentifySerial(*target, serial);
    }
  }
  if (CurrentSerial(snapshot) != serial) return Refused("the drive's answers do not give the new serial " + serial);
  return Applied("serial " + old + " -> " + serial);
}

// A SATA disk's storage descriptor: the header, and its serial after it.
Bytes NewDiskDescriptor(std::string_view serial) {
  constexpr std::size_t kHeaderSize = 40;
  Bytes descriptor(kHeaderSize, 0);
  drive_records::StoreAt(descriptor, kOffsetField, static_cast<std::uint32_t>(kHeaderSize));
  static_cast<void>(WriteDescriptorSerial(descriptor, serial));  // 20 characters fit, far below the limit
  return descriptor;
}

// A new SATA disk, numbered after every drive there is, as Windows numbers a disk it finds later.
// The host's rights are what they were: it is opened as the first drive is.
EventOutcome AddDrive(Snapshot& snapshot, const std::optional<std::string>& value) {
  const std::string first = CurrentSerial(snapshot);
  if (first.empty()) return Refused("no drive gives a serial number, so the new one would be the first, not a second");
  std::string serial = value.value_or("ORV" + EncodeHex(BytesOf(first)).substr(0, 12));
  if (!IsSerialValue(serial)) {
    return Refused("the new serial must be 1 to 20 printable ASCII characters without spaces, the first a letter or a digit");
  }
  std::uint32_t number = 0;
  for (const SnapshotPhysicalDrive& drive : snapshot.drives.physical) number = std::max(number, drive.number + 1);
  constexpr std::uint32_t kDriveNumbers = 16;  // \\.\PhysicalDrive0 to 15
  if (number >= kDriveNumbers) return Refused("the snapshot has a drive numbered 15, the last one the library asks");
  SnapshotPhysicalDrive drive;
  drive.number = number;
  drive.access = snapshot.drives.physical.empty() ? SnapshotDriveAccess::ReadWrite : snapshot.drives.physical.front().access;
  drive.smartIdeDeviceMap = 1;
  drive.identifyDevice = NewDiskIdentify(serial);
  drive.fallbackIdentify = drive.identifyDevice;
  drive.storageDescriptor = NewDiskDescriptor(serial);
  snapshot.drives.physical.push_back(std::move(drive));
  return Applied("drive " + std::to_string(number) + " added, serial " + serial);
}

// A standard user's process opens a drive for queries only, so neither SMART nor the SCSI
// miniport (which needs an administrator) answers; what is left is the storage descriptor.
EventOutcome ReadDrivesAsStandardUser(Snapshot& snapshot, const std::optional<std::string>&) {
  if (snapshot.drives.physical.empty()) return Refused("the snapshot has no drive");
  for (SnapshotPhysicalDrive& drive : snapshot.drives.physical) {
    if (drive.access == SnapshotDriveAccess::ReadWrite) drive.access = SnapshotDriveAccess::QueryOnly;
  }
  snapshot.drives.scsi.clear();
  return Applied("every drive opened for queries only, no SCSI port");
}

// As many virtual disks do: the drives answer, but with an empty serial number field.
EventOutcome RemoveDriveSerials(Snapshot& snapshot, const std::optional<std::string>&) {
  if (snapshot.drives.physical.empty() && snapshot.drives.scsi.empty()) return Refused("the snapshot has no drive");
  const auto clear = [](std::optional<Bytes>& identify) {
    if (identify && identify->size() == kIdentifyDataSize) {
      std::fill_n(identify->begin() + kSerialFirstByte, kSerialChars, std::uint8_t{0});
    }
  };
  for (SnapshotPhysicalDrive& drive : snapshot.drives.physical) {
    clear(drive.identifyDevice);
    clear(drive.identifyPacketDevice);
    clear(drive.fallbackIdentify);
    if (drive.storageDescriptor && drive.storageDescriptor->size() >= kOffsetField.end()) {
      drive_records::StoreAt(*drive.storageDescriptor, kOffsetField, 0);
    }
  }
  for (SnapshotScsiPort& port : snapshot.drives.scsi) {
    for (std::optional<Bytes>& target : port.targets) clear(target);
  }
  return Applied("no drive gives a serial number");
}

}  // namespace orv::probe
