#pragma once
// The platform answered from a machine snapshot, emulating the Win32 calls the format describes
// (buffer sizes, ERROR_MORE_DATA, the naming calls' size counts) so that the sources run over it
// exactly as over Win32.

#include "platform/emulated/adapter_query_emulated.h"
#include "platform/emulated/ansi_conversion_emulated.h"
#include "platform/emulated/emulated_device_control.h"
#include "platform/emulated/snapshot.h"
#include "platform/emulated/windows_sockets_emulated.h"
#include "platform/emulated/wmi_query_emulated.h"
#include "platform/platform.h"

namespace orv {

class EmulatedAccountNames final : public AccountNames {
 public:
  explicit EmulatedAccountNames(const Snapshot& snapshot) : snapshot_(snapshot) {}
  bool ReadUserName(std::span<std::uint8_t> area, std::uint32_t& size) const override;
  bool ReadComputerName(std::span<std::uint8_t> area, std::uint32_t& size) const override;

 private:
  const Snapshot& snapshot_;
};

class EmulatedVersionQuery final : public VersionQuery {
 public:
  explicit EmulatedVersionQuery(const Snapshot& snapshot) : snapshot_(snapshot) {}
  OsVersion ReadVersion() const override;

 private:
  const Snapshot& snapshot_;
};

class EmulatedRegistry final : public Registry {
 public:
  explicit EmulatedRegistry(const Snapshot& snapshot) : snapshot_(snapshot) {}
  std::unique_ptr<RegistryKey> OpenLocalMachineKey(std::string_view subkey) const override;

 private:
  const Snapshot& snapshot_;
};

// The emulated process may run on every processor of group 0, and each of its threads starts
// with that affinity. A snapshot holds one answer per leaf, whichever processor asks.
inline constexpr AffinityMask kEmulatedProcessAffinity = ~AffinityMask{0};

class EmulatedProcessor final : public Processor {
 public:
  explicit EmulatedProcessor(const Snapshot& snapshot) : snapshot_(snapshot) {}
  void ExecuteCpuid(CpuidRegisters& regs) const override;
  std::optional<AffinityMask> ReadProcessAffinity() const override;
  std::optional<AffinityMask> SetThreadAffinity(AffinityMask mask) const override;

  // The calling thread's emulated affinity now, to see that a pin was put back.
  [[nodiscard]] AffinityMask ThreadAffinity() const;

 private:
  const Snapshot& snapshot_;
};

// Display device 0 as the snapshot has it: its identifier in the 128-byte field, zero after it.
class EmulatedDisplayDevices final : public DisplayDevices {
 public:
  explicit EmulatedDisplayDevices(const Snapshot& snapshot) : snapshot_(snapshot) {}
  bool ReadFirstDevice(DisplayDeviceFields& device) const override;

 private:
  const Snapshot& snapshot_;
};

// One per loaded snapshot; the snapshot must outlive it.
class EmulatedPlatform {
 public:
  explicit EmulatedPlatform(const Snapshot& snapshot)
      : accounts_(snapshot),
        version_(snapshot),
        registry_(snapshot),
        processor_(snapshot),
        display_(snapshot),
        devices_(snapshot.drives),
        adapters_(snapshot),
        sockets_(snapshot),
        wmi_(snapshot),
        ansi_(snapshot) {}
  EmulatedPlatform(const EmulatedPlatform&) = delete;
  EmulatedPlatform& operator=(const EmulatedPlatform&) = delete;

  [[nodiscard]] Platform view() const {
    return Platform{accounts_, version_, registry_, processor_, display_, devices_, adapters_, sockets_, wmi_, ansi_};
  }
  [[nodiscard]] const EmulatedProcessor& processor() const { return processor_; }
  // How many devices were opened and closed through this platform.
  [[nodiscard]] DeviceCounts deviceCounts() const { return devices_.Counts(); }
  // The start-up count, for tests of the pairing of start-ups and clean-ups.
  [[nodiscard]] const EmulatedWindowsSockets& sockets() const { return sockets_; }

 private:
  EmulatedAccountNames accounts_;
  EmulatedVersionQuery version_;
  EmulatedRegistry registry_;
  EmulatedProcessor processor_;
  EmulatedDisplayDevices display_;
  EmulatedDeviceControl devices_;
  EmulatedAdapterQuery adapters_;
  EmulatedWindowsSockets sockets_;
  EmulatedWmiQuery wmi_;
  EmulatedAnsiConversion ansi_;
};

// ASCII-only case folding, as the registry and WMI match names; independent of any locale.
[[nodiscard]] bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace orv
