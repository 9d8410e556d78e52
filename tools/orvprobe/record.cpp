#include "record.h"

#include <algorithm>
#include <array>
#include <vector>

#include "bounded_bytes.h"
#include "platform/processor_pin.h"
#include "record_drives.h"
#include "record_network.h"
#include "record_wmi.h"
#include "sources/system/name_area.h"
#include "sources/system/windows_identity.h"

namespace orv::probe {
namespace {

// The leaves the processor sources read; every other leaf replays as zeros.
constexpr std::array<std::uint32_t, 8> kRecordedLeaves = {0x00000000, 0x00000001, 0x80000000, 0x80000002,
                                                          0x80000003, 0x80000004, 0x80000005, 0x80000006};

// Asked as the sources ask: a name that does not fit the area fails here as it fails there, and
// is recorded as a failing call. The user name's count includes its zero; the snapshot does not.
std::optional<Bytes> RecordName(const AccountNames& accounts, NameQuery query) {
  NameArea name;
  if (!ReadNameArea(accounts, query, name)) return std::nullopt;
  return Bytes(name.view().begin(), name.view().end());
}

std::optional<Bytes> RecordUserName(const AccountNames& accounts) {
  auto name = RecordName(accounts, &AccountNames::ReadUserName);
  if (name && !name->empty()) name->pop_back();
  return name;
}

std::optional<Bytes> RecordValue(const RegistryKey& key, std::string_view name) {
  Bytes stored(1, 0);
  std::uint32_t size = 1;
  std::uint32_t status = key.QueryValue(name, stored, size);
  if (status == kErrorMoreData) {
    stored.assign(size, 0);
    status = key.QueryValue(name, stored, size);
  }
  if (status != kErrorSuccess) return std::nullopt;
  stored.resize(std::min<std::size_t>(size, stored.size()));
  return stored;
}

void RecordProductId(const Registry& registry, std::string_view path, Snapshot& snapshot) {
  const auto key = registry.OpenLocalMachineKey(path);
  if (!key) return;  // an unlisted key cannot be opened on replay either
  SnapshotRegistryKey recorded{std::string(path), {}};
  if (auto stored = RecordValue(*key, kProductIdValue)) {
    // Only the bytes take part; a value ending in a zero is written as a text for readability.
    const bool isString = !stored->empty() && stored->back() == 0;
    recorded.values.push_back({std::string(kProductIdValue), std::move(*stored), isString});
  }
  snapshot.registry.push_back(std::move(recorded));
}

// On the one processor the processor source reads on, so that the recording of a processor
// with two kinds of core replays to the value that machine gives live.
void RecordCpuid(const Processor& processor, Snapshot& snapshot) {
  const ProcessorPin pin(processor);
  for (const std::uint32_t leaf : kRecordedLeaves) {
    CpuidRegisters regs{.eax = leaf, .ebx = 0, .ecx = 0, .edx = 0};
    processor.ExecuteCpuid(regs);
    snapshot.cpuid[leaf] = regs;
  }
}

// Each text as far as its first zero, as the field holds it. The identifier is all the source
// reads; description and flags are there for people comparing recordings.
void RecordDisplay(const DisplayDevices& devices, Snapshot& snapshot) {
  DisplayDeviceFields device;
  if (!devices.ReadFirstDevice(device)) return;  // no device 0: `display` stays null
  const auto text = [](std::span<const std::uint8_t> field) {
    const auto bytes = TextBeforeFirstZero(field);
    return Bytes(bytes.begin(), bytes.end());
  };
  snapshot.display = SnapshotDisplay{text(device.deviceId), text(device.deviceString), device.stateFlags};
}


}  // namespace

// Each section is marked as it is read; the writer leaves out every section not marked.
Snapshot RecordSnapshot(const Platform& platform) {
  Snapshot snapshot;
  snapshot.recorded.emplace();  // a recording names what it read, even if that is nothing
  // A failed version query reads as a zero record, which replays the same as a recorded zero.
  snapshot.os = platform.version.ReadVersion();
  snapshot.MarkRecorded(SnapshotSection::Os);
  snapshot.userName = RecordUserName(platform.accounts);
  snapshot.MarkRecorded(SnapshotSection::UserName);
  snapshot.computerName = RecordName(platform.accounts, &AccountNames::ReadComputerName);
  snapshot.MarkRecorded(SnapshotSection::ComputerName);
  RecordProductId(platform.registry, kNtCurrentVersionKey, snapshot);
  RecordProductId(platform.registry, kLegacyCurrentVersionKey, snapshot);
  snapshot.MarkRecorded(SnapshotSection::Registry);
  RecordCpuid(platform.processor, snapshot);
  snapshot.MarkRecorded(SnapshotSection::Cpuid);
  RecordDisplay(platform.display, snapshot);
  snapshot.MarkRecorded(SnapshotSection::Display);
  snapshot.drives = RecordDrives(platform.devices);
  snapshot.MarkRecorded(SnapshotSection::Drives);
  snapshot.adapters = RecordAdapters(platform.adapters);
  snapshot.MarkRecorded(SnapshotSection::Adapters);
  snapshot.sockets = RecordSockets(platform.sockets);
  snapshot.MarkRecorded(SnapshotSection::Sockets);
  snapshot.ansiCodePage = platform.ansi.CodePage();
  snapshot.MarkRecorded(SnapshotSection::AnsiCodePage);
  snapshot.wmi = RecordWmi(platform.wmi);
  snapshot.MarkRecorded(SnapshotSection::Wmi);
  return snapshot;
}

std::string RecordConfirmation(const std::string& path, std::size_t byteCount, const Snapshot& snapshot) {
  std::string recorded;
  std::string left;
  for (std::size_t i = 0; i < kSnapshotSectionCount; ++i) {
    const auto section = static_cast<SnapshotSection>(i);
    std::string& list = snapshot.IsRecorded(section) ? recorded : left;
    list.append(list.empty() ? "" : ", ").append(SnapshotSectionName(section));
  }
  std::string out = std::string("wrote ").append(path).append(" (").append(std::to_string(byteCount)).append(" bytes), sections: ");
  out.append(recorded.empty() ? "none" : recorded);
  if (!left.empty()) out.append("; not recorded: ").append(left);
  return out;
}

}  // namespace orv::probe
