#include "platform/emulated/emulated_platform.h"

#include <algorithm>
#include <utility>

namespace orv {
namespace {

constexpr std::uint8_t AsciiLower(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c + 0x20) : c;
}

// The platform's naming calls: the name and its zero must fit the capacity, else the call fails
// (ERROR_INSUFFICIENT_BUFFER) and reports the size it would need.
bool CopyName(const std::optional<Bytes>& name, std::span<std::uint8_t> area, std::uint32_t& size,
              bool countsZero) {
  if (!name) return false;
  const std::size_t capacity = std::min<std::size_t>(size, area.size());
  const std::size_t needed = name->size() + 1;
  if (needed > capacity) {
    size = static_cast<std::uint32_t>(std::min<std::size_t>(needed, UINT32_MAX));
    return false;
  }
  std::copy(name->begin(), name->end(), area.begin());
  area[name->size()] = 0;
  size = static_cast<std::uint32_t>(countsZero ? needed : name->size());
  return true;
}

class EmulatedRegistryKey final : public RegistryKey {
 public:
  explicit EmulatedRegistryKey(const SnapshotRegistryKey& key) : key_(key) {}

  std::uint32_t QueryValue(std::string_view name, std::span<std::uint8_t> buffer,
                           std::uint32_t& size) const override {
    const auto found = std::find_if(key_.values.begin(), key_.values.end(),
                                    [&](const auto& v) { return EqualsIgnoringAsciiCase(v.name, name); });
    if (found == key_.values.end()) return kErrorFileNotFound;
    const std::size_t capacity = std::min<std::size_t>(size, buffer.size());
    const std::size_t stored = found->stored.size();
    size = static_cast<std::uint32_t>(std::min<std::size_t>(stored, UINT32_MAX));
    if (stored > capacity) return kErrorMoreData;
    std::copy(found->stored.begin(), found->stored.end(), buffer.begin());
    return kErrorSuccess;
  }

 private:
  const SnapshotRegistryKey& key_;
};

}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return AsciiLower(static_cast<std::uint8_t>(x)) == AsciiLower(static_cast<std::uint8_t>(y));
  });
}

bool EmulatedAccountNames::ReadUserName(std::span<std::uint8_t> area, std::uint32_t& size) const {
  return CopyName(snapshot_.userName, area, size, /*countsZero=*/true);
}

bool EmulatedAccountNames::ReadComputerName(std::span<std::uint8_t> area, std::uint32_t& size) const {
  return CopyName(snapshot_.computerName, area, size, /*countsZero=*/false);
}

OsVersion EmulatedVersionQuery::ReadVersion() const { return snapshot_.os.value_or(OsVersion{}); }

std::unique_ptr<RegistryKey> EmulatedRegistry::OpenLocalMachineKey(std::string_view subkey) const {
  const auto found = std::find_if(snapshot_.registry.begin(), snapshot_.registry.end(),
                                  [&](const auto& k) { return EqualsIgnoringAsciiCase(k.path, subkey); });
  if (found == snapshot_.registry.end()) return nullptr;
  return std::make_unique<EmulatedRegistryKey>(*found);
}

void EmulatedProcessor::ExecuteCpuid(CpuidRegisters& regs) const {
  const auto found = snapshot_.cpuid.find(regs.eax);
  regs = found == snapshot_.cpuid.end() ? CpuidRegisters{} : found->second;
}

std::optional<AffinityMask> EmulatedProcessor::ReadProcessAffinity() const { return kEmulatedProcessAffinity; }

namespace {
// Each thread calling through an emulated platform is one thread of the emulated process and has
// an affinity of its own, as on Windows. One value per platform would let two threads pinning at
// once put back each other's mask, leaving the emulated thread pinned when every pin has ended.
thread_local AffinityMask tEmulatedThreadAffinity = kEmulatedProcessAffinity;
}  // namespace

// As SetThreadAffinityMask: a mask outside the process's processors, or empty, is refused.
std::optional<AffinityMask> EmulatedProcessor::SetThreadAffinity(AffinityMask mask) const {
  if (mask == 0 || (mask & ~kEmulatedProcessAffinity) != 0) return std::nullopt;
  return std::exchange(tEmulatedThreadAffinity, mask);
}

AffinityMask EmulatedProcessor::ThreadAffinity() const { return tEmulatedThreadAffinity; }

bool EmulatedDisplayDevices::ReadFirstDevice(DisplayDeviceFields& device) const {
  if (!snapshot_.display) return false;
  const SnapshotDisplay& shown = *snapshot_.display;
  // The loader keeps identifiers within the field; a longer one made in code is cut to it.
  const auto copyInto = [](const Bytes& text, auto& field) {
    field.fill(0);
    std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
  };
  copyInto(shown.deviceId, device.deviceId);
  copyInto(shown.deviceString, device.deviceString);
  device.stateFlags = shown.stateFlags;
  return true;
}

}  // namespace orv
