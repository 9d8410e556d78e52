#include "platform/emulated/emulated_device_control.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "platform/drive_records.h"

namespace orv {
namespace {

using namespace drive_records;

constexpr std::uint32_t kReadWrite = kGenericRead | kGenericWrite;
constexpr std::uint32_t kShareReadWrite = kFileShareRead | kFileShareWrite;

// The number in "<prefix><number><suffix>", written in decimal without leading zeros, 0 to 15.
std::optional<std::uint32_t> NumberIn(std::string_view path, std::string_view prefix, std::string_view suffix) {
  if (path.size() <= prefix.size() + suffix.size() || !path.starts_with(prefix) || !path.ends_with(suffix)) {
    return std::nullopt;
  }
  const std::string_view digits = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  if (digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) return std::nullopt;
  std::uint32_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (number > 15) return std::nullopt;
  return number;
}

// A request as it arrived, held apart from the output it may share bytes with.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> Received(std::span<const std::uint8_t> input) {
  if (input.size() != N) return std::nullopt;
  std::array<std::uint8_t, N> request{};
  std::copy(input.begin(), input.end(), request.begin());
  return request;
}

// True when every byte outside the given fields is zero: the library clears each request before
// setting its fields.
template <std::size_t N>
bool RestIsZero(std::array<std::uint8_t, N> request, std::initializer_list<Field> fields) {
  for (const Field& f : fields) std::fill_n(request.begin() + static_cast<std::ptrdiff_t>(f.offset), f.size, 0);
  return std::all_of(request.begin(), request.end(), [](std::uint8_t b) { return b == 0; });
}

constexpr Field At(std::size_t base, Field f) { return Field{base + f.offset, f.size}; }

// Identify data behind a SENDCMDOUTPARAMS header whose buffer size says 512.
void WriteIdentifyReply(std::span<std::uint8_t> output, std::size_t headerAt, const Bytes& data, std::uint32_t& returned) {
  std::fill_n(output.begin() + static_cast<std::ptrdiff_t>(headerAt), send_cmd_out::kHeaderSize, 0);
  StoreAt(output, At(headerAt, send_cmd_out::kBufferSize), static_cast<std::uint32_t>(kIdentifyBytes));
  std::copy(data.begin(), data.end(), output.begin() + static_cast<std::ptrdiff_t>(headerAt + send_cmd_out::kHeaderSize));
  returned = static_cast<std::uint32_t>(headerAt + send_cmd_out::kHeaderSize + data.size());
}

bool AnswerSmartVersion(const SnapshotPhysicalDrive& drive, std::span<const std::uint8_t> input,
                        std::span<std::uint8_t> output, std::uint32_t& returned) {
  if (!input.empty() || output.size() != get_version::kSize || !drive.smartIdeDeviceMap) return false;
  std::fill(output.begin(), output.end(), 0);
  output[get_version::kIdeDeviceMap.offset] = *drive.smartIdeDeviceMap;
  returned = get_version::kSize;
  return true;
}

// The first method's identify request: buffer size 512, sector count 1, the head register and
// drive number of this drive, command 0xEC or 0xA1, nothing else.
const Bytes* SmartIdentifyAnswer(const SnapshotPhysicalDrive& drive, std::span<const std::uint8_t> input) {
  const auto request = Received<smart_identify::kInputSize>(input);
  if (!request) return nullptr;
  const std::uint32_t head = 0xA0 | ((drive.number & 1) << 4);
  if (Load<send_cmd_in::kBufferSize>(*request) != kIdentifyBytes || Load<send_cmd_in::kSectorCount>(*request) != 1 ||
      Load<send_cmd_in::kDriveHead>(*request) != head || Load<send_cmd_in::kDriveNumber>(*request) != drive.number ||
      !RestIsZero(*request, {send_cmd_in::kBufferSize, send_cmd_in::kSectorCount, send_cmd_in::kDriveHead,
                             send_cmd_in::kCommand, send_cmd_in::kDriveNumber})) {
    return nullptr;
  }
  const std::uint32_t command = Load<send_cmd_in::kCommand>(*request);
  const std::optional<Bytes>* data = command == kIdentifyDevice         ? &drive.identifyDevice
                                    : command == kIdentifyPacketDevice ? &drive.identifyPacketDevice
                                                                       : nullptr;
  return data != nullptr && *data ? &**data : nullptr;
}

// The reduced request: only the command register set, to 0xEC.
const Bytes* SmartFallbackAnswer(const SnapshotPhysicalDrive& drive, std::span<const std::uint8_t> input) {
  const auto request = Received<smart_fallback::kInputSize>(input);
  if (!request || Load<send_cmd_in::kCommand>(*request) != kIdentifyDevice ||
      !RestIsZero(*request, {send_cmd_in::kCommand}) || !drive.fallbackIdentify) {
    return nullptr;
  }
  return &*drive.fallbackIdentify;
}

bool AnswerSmartIdentify(const SnapshotPhysicalDrive& drive, std::span<const std::uint8_t> input,
                         std::span<std::uint8_t> output, std::uint32_t& returned) {
  const Bytes* data = nullptr;
  if (output.size() == smart_identify::kReplySize) data = SmartIdentifyAnswer(drive, input);
  if (output.size() == smart_fallback::kAreaSize) data = SmartFallbackAnswer(drive, input);
  if (data == nullptr || data->size() != kIdentifyBytes) return false;
  WriteIdentifyReply(output, 0, *data, returned);
  return true;
}

bool AnswerStorageQuery(const SnapshotPhysicalDrive& drive, std::span<const std::uint8_t> input,
                        std::span<std::uint8_t> output, std::uint32_t& returned) {
  const auto request = Received<storage_query::kSize>(input);
  if (!request || !RestIsZero(*request, {}) || output.size() != storage_query::kReplySize || !drive.storageDescriptor) {
    return false;
  }
  const Bytes& descriptor = *drive.storageDescriptor;
  const std::size_t count = std::min(descriptor.size(), output.size());
  std::copy_n(descriptor.begin(), count, output.begin());
  returned = static_cast<std::uint32_t>(count);
  return true;
}

// The miniport identify request of one target: the SRB_IO_CONTROL header as the miniport
// expects it, then SENDCMDINPARAMS with only the command (0xEC) and the target set.
bool AnswerMiniportIdentify(const SnapshotScsiPort& port, std::span<const std::uint8_t> input,
                            std::span<std::uint8_t> output, std::uint32_t& returned) {
  constexpr std::size_t base = miniport_identify::kCommandOffset;
  constexpr Field kCommand = At(base, send_cmd_in::kCommand);
  constexpr Field kTarget = At(base, send_cmd_in::kDriveNumber);
  const auto request = Received<miniport_identify::kInputSize>(input);
  if (!request || output.size() != miniport_identify::kAreaSize) return false;
  constexpr std::array<std::uint8_t, 8> kSignature = {'S', 'C', 'S', 'I', 'D', 'I', 'S', 'K'};
  const bool hasSignature = std::equal(kSignature.begin(), kSignature.end(),
                                  request->begin() + static_cast<std::ptrdiff_t>(srb_io_control::kSignature.offset));
  const std::uint32_t target = Load<kTarget>(*request);
  if (!hasSignature || Load<srb_io_control::kHeaderLength>(*request) != srb_io_control::kSize ||
      Load<srb_io_control::kTimeout>(*request) != miniport_identify::kTimeoutSeconds ||
      Load<srb_io_control::kControlCode>(*request) != kIoctlScsiMiniportIdentify ||
      Load<srb_io_control::kLength>(*request) != miniport_identify::kLength ||
      Load<kCommand>(*request) != kIdentifyDevice || target >= port.targets.size() ||
      !RestIsZero(*request, {srb_io_control::kHeaderLength, srb_io_control::kSignature, srb_io_control::kTimeout,
                             srb_io_control::kControlCode, srb_io_control::kLength, kCommand, kTarget})) {
    return false;
  }
  const auto& data = port.targets[target];
  if (!data || data->size() != kIdentifyBytes) return false;
  std::copy(request->begin(), request->begin() + srb_io_control::kSize, output.begin());
  WriteIdentifyReply(output, base, *data, returned);
  return true;
}

}  // namespace

std::optional<EmulatedDeviceControl::OpenedDevice> EmulatedDeviceControl::Opening(const DevicePath& path,
                                                                                  DeviceOpenMode mode) const {
  if (const auto number = NumberIn(path.view(), "\\\\.\\PhysicalDrive", "")) {
    const auto drive = std::find_if(drives_.physical.begin(), drives_.physical.end(),
                                     [&](const auto& d) { return d.number == *number; });
    if (drive == drives_.physical.end() || drive->access == SnapshotDriveAccess::None) return std::nullopt;
    // The three opens the library makes, and no other.
    const bool withRights = mode == DeviceOpenMode{kReadWrite, kShareReadWrite} ||
                            mode == DeviceOpenMode{kReadWrite, kShareReadWrite | kFileShareDelete};
    const bool withoutRights = mode == DeviceOpenMode{0, kShareReadWrite};
    if (withRights && drive->access == SnapshotDriveAccess::ReadWrite) return OpenedDevice{&*drive, nullptr, true};
    if (withoutRights) return OpenedDevice{&*drive, nullptr, false};
    return std::nullopt;
  }
  if (const auto number = NumberIn(path.view(), "\\\\.\\Scsi", ":")) {
    const auto port = std::find_if(drives_.scsi.begin(), drives_.scsi.end(),
                                   [&](const auto& p) { return p.port == *number; });
    if (port == drives_.scsi.end() || mode != DeviceOpenMode{kReadWrite, kShareReadWrite}) return std::nullopt;
    return OpenedDevice{nullptr, &*port, true};
  }
  return std::nullopt;
}

std::optional<DeviceHandleValue> EmulatedDeviceControl::OpenDevice(const DevicePath& path, DeviceOpenMode mode) const {
  const std::scoped_lock lock(mutex_);
  ++counts_.openAttempts;
  const auto opened = Opening(path, mode);
  if (!opened) return std::nullopt;
  ++counts_.opens;
  const DeviceHandleValue handle = next_;
  next_ += 4;
  open_.emplace(handle, *opened);
  return handle;
}

bool EmulatedDeviceControl::ControlDevice(DeviceHandleValue device, std::uint32_t code,
                                          std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                                          std::uint32_t& returned) const {
  OpenedDevice opened;
  {
    const std::scoped_lock lock(mutex_);
    const auto found = open_.find(device);
    if (found == open_.end()) {
      ++counts_.strayHandles;
      return false;
    }
    opened = found->second;
  }
  returned = 0;
  if (opened.port != nullptr) {
    return code == kIoctlScsiMiniport && AnswerMiniportIdentify(*opened.port, input, output, returned);
  }
  const SnapshotPhysicalDrive& drive = *opened.drive;
  if (code == kIoctlStorageQueryProperty) return AnswerStorageQuery(drive, input, output, returned);
  if (!opened.readWrite) return false;  // SMART needs read and write access
  if (code == kSmartGetVersion) return AnswerSmartVersion(drive, input, output, returned);
  if (code == kSmartRcvDriveData) return AnswerSmartIdentify(drive, input, output, returned);
  return false;
}

void EmulatedDeviceControl::CloseDevice(DeviceHandleValue device) const {
  const std::scoped_lock lock(mutex_);
  if (open_.erase(device) == 0) {
    ++counts_.strayHandles;
    return;
  }
  ++counts_.closes;
}

DeviceCounts EmulatedDeviceControl::Counts() const {
  const std::scoped_lock lock(mutex_);
  return counts_;
}

}  // namespace orv
