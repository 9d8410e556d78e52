#pragma once
// A Platform that passes every question on to another one and writes each question with its
// answer to a trace: over Win32 it shows what this machine answered, over a snapshot what the
// recording holds. Each interface has its tracer here; a new interface of Platform gets one more.

#include <map>
#include <memory>
#include <string>

#include "explain/call_trace.h"
#include "platform/platform.h"

namespace orv::probe {

class TracingAccountNames final : public AccountNames {
 public:
  TracingAccountNames(const AccountNames& inner, CallTrace& trace) : inner_(inner), trace_(trace) {}
  bool ReadUserName(std::span<std::uint8_t> area, std::uint32_t& size) const override;
  bool ReadComputerName(std::span<std::uint8_t> area, std::uint32_t& size) const override;

 private:
  const AccountNames& inner_;
  CallTrace& trace_;
};

class TracingVersionQuery final : public VersionQuery {
 public:
  TracingVersionQuery(const VersionQuery& inner, CallTrace& trace) : inner_(inner), trace_(trace) {}
  OsVersion ReadVersion() const override;

 private:
  const VersionQuery& inner_;
  CallTrace& trace_;
};

class TracingRegistry final : public Registry {
 public:
  TracingRegistry(const Registry& inner, CallTrace& trace) : inner_(inner), trace_(trace) {}
  std::unique_ptr<RegistryKey> OpenLocalMachineKey(std::string_view subkey) const override;

 private:
  const Registry& inner_;
  CallTrace& trace_;
};

// Where the traced answers come from. A snapshot holds what a recording read, and some facts a
// source asks for are not among them (the process and thread affinity): over a snapshot those
// calls get the emulated platform's stand-in answer, which the trace must not show as a reading.
enum class TracedMachine { Live, Snapshot };

class TracingProcessor final : public Processor {
 public:
  TracingProcessor(const Processor& inner, CallTrace& trace, TracedMachine machine)
      : inner_(inner), trace_(trace), machine_(machine) {}
  void ExecuteCpuid(CpuidRegisters& regs) const override;
  std::optional<AffinityMask> ReadProcessAffinity() const override;
  std::optional<AffinityMask> SetThreadAffinity(AffinityMask mask) const override;

 private:
  const Processor& inner_;
  CallTrace& trace_;
  TracedMachine machine_;
  mutable std::optional<AffinityMask> unrecordedPrevious_;  // Snapshot: the stand-in a pin replaced
};

class TracingDisplayDevices final : public DisplayDevices {
 public:
  TracingDisplayDevices(const DisplayDevices& inner, CallTrace& trace) : inner_(inner), trace_(trace) {}
  bool ReadFirstDevice(DisplayDeviceFields& device) const override;

 private:
  const DisplayDevices& inner_;
  CallTrace& trace_;
};

// Hands out handles of its own, each standing for one open device of the inner platform, so that
// every request and close can name the device it went to.
class TracingDeviceControl final : public DeviceControl {
 public:
  TracingDeviceControl(const DeviceControl& inner, CallTrace& trace) : inner_(inner), trace_(trace) {}

 private:
  struct TracedDevice {
    DeviceHandle inner;
    std::string path;
  };
  std::optional<DeviceHandleValue> OpenDevice(const DevicePath& path, DeviceOpenMode mode) const override;
  bool ControlDevice(DeviceHandleValue device, std::uint32_t code, std::span<const std::uint8_t> input,
                     std::span<std::uint8_t> output, std::uint32_t& returned) const override;
  void CloseDevice(DeviceHandleValue device) const override;

  const DeviceControl& inner_;
  CallTrace& trace_;
  mutable std::map<DeviceHandleValue, TracedDevice> open_;
  mutable DeviceHandleValue next_ = 1;
};

class TracingAdapterQuery final : public AdapterQuery {
 public:
  TracingAdapterQuery(const AdapterQuery& inner, CallTrace& trace) : inner_(inner), trace_(trace) {}
  std::uint32_t ListAdapters(std::span<std::uint8_t> buffer, std::uint32_t& size) const override;

 private:
  const AdapterQuery& inner_;
  CallTrace& trace_;
};

class TracingWindowsSockets final : public WindowsSockets {
 public:
  TracingWindowsSockets(const WindowsSockets& inner, CallTrace& trace) : inner_(inner), trace_(trace) {}
  std::uint32_t Startup(std::uint16_t version) const override;
  void Cleanup() const override;
  bool GetHostName(std::span<std::uint8_t> area) const override;
  std::optional<Ipv4Address> FirstHostAddress(std::span<const std::uint8_t> name) const override;
  Ipv4Text AddressText(const Ipv4Address& address) const override;

 private:
  const WindowsSockets& inner_;
  CallTrace& trace_;
};

// Each COM string is remembered by what it holds, so that the calls taking it can show it.
class TracingWmiQuery final : public WmiQuery {
 public:
  TracingWmiQuery(const WmiQuery& inner, CallTrace& trace) : inner_(inner), trace_(trace) {}
  WmiReference CreateLocator() const override;
  WmiReference Connect(WmiReference locator, WmiString nameSpace) const override;
  bool SetBlanket(WmiReference services) const override;
  WmiReference RunQuery(WmiReference services, WmiString language, WmiString text) const override;
  WmiReference NextObject(WmiReference enumerator) const override;
  bool ReadProperty(WmiReference object, const char16_t* name, WmiValueSink& sink) const override;
  void Release(WmiInterface kind, WmiReference reference) const noexcept override;
  WmiString MakeString(const char16_t* text) const override;
  WmiString WidenString(const char* text) const override;
  void FreeString(WmiString text) const noexcept override;

 private:
  WmiString Remember(WmiString made, std::u16string text) const;
  std::u16string TextOf(WmiString text) const;

  const WmiQuery& inner_;
  CallTrace& trace_;
  mutable std::map<void*, std::u16string> texts_;
};

class TracingAnsiConversion final : public AnsiConversion {
 public:
  TracingAnsiConversion(const AnsiConversion& inner, CallTrace& trace) : inner_(inner), trace_(trace) {}
  void ConvertToAnsi(const char16_t* text, std::span<std::uint8_t> out) const override;
  std::uint32_t CodePage() const override;

 private:
  const AnsiConversion& inner_;
  CallTrace& trace_;
};

class TracingPlatform {
 public:
  TracingPlatform(const Platform& inner, CallTrace& trace, TracedMachine machine)
      : accounts_(inner.accounts, trace),
        version_(inner.version, trace),
        registry_(inner.registry, trace),
        processor_(inner.processor, trace, machine),
        display_(inner.display, trace),
        devices_(inner.devices, trace),
        adapters_(inner.adapters, trace),
        sockets_(inner.sockets, trace),
        wmi_(inner.wmi, trace),
        ansi_(inner.ansi, trace) {}

  [[nodiscard]] Platform view() const {
    return {accounts_, version_, registry_, processor_, display_, devices_, adapters_, sockets_, wmi_, ansi_};
  }

 private:
  TracingAccountNames accounts_;
  TracingVersionQuery version_;
  TracingRegistry registry_;
  TracingProcessor processor_;
  TracingDisplayDevices display_;
  TracingDeviceControl devices_;
  TracingAdapterQuery adapters_;
  TracingWindowsSockets sockets_;
  TracingWmiQuery wmi_;
  TracingAnsiConversion ansi_;
};

}  // namespace orv::probe
