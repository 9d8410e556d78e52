#pragma once
// A platform whose every answer comes from an AnswerStream: calls that fail or succeed, sizes
// and counts that need not match what was written, statuses outside the documented ones,
// contents of any bytes. It keeps to what the real calls can do with the caller's memory (it
// never writes beyond the span and the size it was given) and to nothing else.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/adapter_info_layout.h"
#include "platform/platform.h"
#include "support/answer_stream.h"

namespace orv::test {

// The naming calls: a status, some bytes of a name, and any count.
class HostileAccountNames final : public AccountNames {
 public:
  explicit HostileAccountNames(AnswerStream& answers) : answers_(answers) {}
  bool ReadUserName(std::span<std::uint8_t> area, std::uint32_t& size) const override { return Answer(area, size); }
  bool ReadComputerName(std::span<std::uint8_t> area, std::uint32_t& size) const override {
    return Answer(area, size);
  }

 private:
  bool Answer(std::span<std::uint8_t> area, std::uint32_t& size) const {
    answers_.Ask();
    const bool succeeds = answers_.Bit();
    const std::size_t mayWrite = std::min<std::size_t>(size, area.size());
    answers_.Fill(area, std::min<std::size_t>(answers_.Size(static_cast<std::uint32_t>(mayWrite)), mayWrite));
    size = answers_.Size(size);
    return succeeds;
  }
  AnswerStream& answers_;
};

class HostileVersionQuery final : public VersionQuery {
 public:
  explicit HostileVersionQuery(AnswerStream& answers) : answers_(answers) {}
  OsVersion ReadVersion() const override {
    answers_.Ask();
    // Small numbers are the interesting ones (5.0 against 5.1), so they come up often.
    const auto number = [this] { return answers_.Bit() ? answers_.Byte() % 12u : answers_.U32(); };
    OsVersion v;
    v.major = number();
    v.minor = number();
    v.platformId = number();
    return v;
  }

 private:
  AnswerStream& answers_;
};

// A registry key answering any status with any size. Sizes reported with ERROR_MORE_DATA stay
// under 64 KiB: the library rightly allocates and digests what the registry says a value holds,
// and larger sizes would only measure the machine's memory and slow the fuzzer down.
class HostileRegistryKey final : public RegistryKey {
 public:
  explicit HostileRegistryKey(AnswerStream& answers) : answers_(answers) {}
  std::uint32_t QueryValue(std::string_view, std::span<std::uint8_t> buffer, std::uint32_t& size) const override {
    answers_.Ask();
    const std::size_t mayWrite = std::min<std::size_t>(size, buffer.size());
    answers_.Fill(buffer, std::min<std::size_t>(answers_.Size(static_cast<std::uint32_t>(mayWrite)), mayWrite));
    std::uint32_t status = kErrorSuccess;
    switch (answers_.Byte() & 3) {
      case 0: status = kErrorSuccess; break;
      case 1: status = kErrorMoreData; break;
      case 2: status = kErrorFileNotFound; break;
      default: status = answers_.U32(); break;
    }
    size = answers_.Size(size);
    if (status == kErrorMoreData) size %= kLargestValue;
    return status;
  }

  static constexpr std::uint32_t kLargestValue = 1u << 16;

 private:
  AnswerStream& answers_;
};

class HostileRegistry final : public Registry {
 public:
  explicit HostileRegistry(AnswerStream& answers) : answers_(answers) {}
  std::unique_ptr<RegistryKey> OpenLocalMachineKey(std::string_view) const override {
    answers_.Ask();
    if (!answers_.Bit()) return nullptr;
    return std::make_unique<HostileRegistryKey>(answers_);
  }

 private:
  AnswerStream& answers_;
};

class HostileProcessor final : public Processor {
 public:
  explicit HostileProcessor(AnswerStream& answers) : answers_(answers) {}
  void ExecuteCpuid(CpuidRegisters& regs) const override {
    answers_.Ask();
    regs = CpuidRegisters{answers_.U32(), answers_.U32(), answers_.U32(), answers_.U32()};
  }
  std::optional<AffinityMask> ReadProcessAffinity() const override {
    answers_.Ask();
    if (!answers_.Bit()) return std::nullopt;
    return AffinityMask{answers_.U32()} << 32 | answers_.U32();
  }
  // Not a question that can run out of memory: it is also how a pin is put back, from a
  // destructor, and SetThreadAffinityMask allocates nothing.
  std::optional<AffinityMask> SetThreadAffinity(AffinityMask) const override {
    if (!answers_.Bit()) return std::nullopt;
    return AffinityMask{answers_.U32()} << 32 | answers_.U32();
  }

 private:
  AnswerStream& answers_;
};

// Display device 0 present or not, with any bytes in its fields, zeros in them or none.
class HostileDisplayDevices final : public DisplayDevices {
 public:
  explicit HostileDisplayDevices(AnswerStream& answers) : answers_(answers) {}
  bool ReadFirstDevice(DisplayDeviceFields& device) const override {
    answers_.Ask();
    if (!answers_.Bit()) return false;
    answers_.Fill(device.deviceString, answers_.Byte());
    device.stateFlags = answers_.U32();
    answers_.Fill(device.deviceId, answers_.Byte());
    return true;
  }

 private:
  AnswerStream& answers_;
};

// Devices that open or not, and requests that succeed or fail with any bytes and any count.
// Closing is no question: it cannot fail in a way the library could see.
class HostileDeviceControl final : public DeviceControl {
 public:
  explicit HostileDeviceControl(AnswerStream& answers) : answers_(answers) {}

 private:
  std::optional<DeviceHandleValue> OpenDevice(const DevicePath&, DeviceOpenMode) const override {
    answers_.Ask();
    if (!answers_.Bit()) return std::nullopt;
    return ++opened_;
  }
  bool ControlDevice(DeviceHandleValue, std::uint32_t, std::span<const std::uint8_t>, std::span<std::uint8_t> output,
                     std::uint32_t& returned) const override {
    answers_.Ask();
    const bool succeeds = answers_.Bit();
    const auto capacity = static_cast<std::uint32_t>(output.size());
    answers_.Fill(output, std::min<std::size_t>(answers_.Size(capacity), output.size()));
    returned = answers_.Size(capacity);
    return succeeds;
  }
  void CloseDevice(DeviceHandleValue) const override {}

  AnswerStream& answers_;
  mutable DeviceHandleValue opened_ = 0;
};

// GetAdaptersInfo answering any status over any bytes, with Next pointers that are null, point
// at record boundaries inside and past the buffer, anywhere near it, or anywhere at all.
class HostileAdapterQuery final : public AdapterQuery {
 public:
  explicit HostileAdapterQuery(AnswerStream& answers) : answers_(answers) {}
  std::uint32_t ListAdapters(std::span<std::uint8_t> buffer, std::uint32_t& size) const override {
    answers_.Ask();
    const std::size_t mayWrite = std::min<std::size_t>(size, buffer.size());
    const auto writable = buffer.first(mayWrite);
    answers_.Fill(writable, std::min<std::size_t>(answers_.Size(static_cast<std::uint32_t>(mayWrite)), mayWrite));
    const auto start = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(buffer.data()));
    for (std::size_t at = 0; at + kAdapterInfoNextSize <= mayWrite; at += kAdapterInfoRecordSize) {
      std::uint64_t next = 0;
      switch (answers_.Byte() & 3) {
        case 0: next = 0; break;
        case 1: next = start + (answers_.Byte() % 18u) * kAdapterInfoRecordSize; break;
        case 2: next = start + answers_.U32() % (mayWrite + 2 * kAdapterInfoRecordSize) - kAdapterInfoRecordSize; break;
        default: next = (std::uint64_t{answers_.U32()} << 32) | answers_.U32(); break;
      }
      for (std::size_t i = 0; i < kAdapterInfoNextSize; ++i) writable[at + i] = static_cast<std::uint8_t>(next >> (8 * i));
    }
    std::uint32_t status = 0;
    switch (answers_.Byte() & 3) {
      case 0: status = 0; break;
      case 1: status = kErrorBufferOverflow; break;
      case 2: status = kErrorNoData; break;
      default: status = answers_.U32(); break;
    }
    size = answers_.Size(size);
    return status;
  }

 private:
  AnswerStream& answers_;
};

// Windows Sockets answering any status, a name area filled with any bytes (a zero or not), any
// address and any inet_ntoa text of up to 15 bytes. The clean-up asks nothing: it runs from a
// destructor, which cannot let running out of memory pass.
class HostileWindowsSockets final : public WindowsSockets {
 public:
  explicit HostileWindowsSockets(AnswerStream& answers) : answers_(answers) {}
  std::uint32_t Startup(std::uint16_t) const override {
    answers_.Ask();
    return answers_.Bit() ? 0 : answers_.U32();
  }
  void Cleanup() const override {}
  bool GetHostName(std::span<std::uint8_t> area) const override {
    answers_.Ask();
    const bool succeeds = answers_.Bit();
    answers_.Fill(area, answers_.Size(static_cast<std::uint32_t>(area.size())));
    return succeeds;
  }
  std::optional<Ipv4Address> FirstHostAddress(std::span<const std::uint8_t>) const override {
    answers_.Ask();
    if (!answers_.Bit()) return std::nullopt;
    return Ipv4Address{answers_.Byte(), answers_.Byte(), answers_.Byte(), answers_.Byte()};
  }
  Ipv4Text AddressText(const Ipv4Address&) const override {
    answers_.Ask();
    Ipv4Text text;
    text.count = answers_.Fill(text.bytes, answers_.Byte() % 16u);
    return text;
  }

 private:
  AnswerStream& answers_;
};

// WMI that may fail at every step and answers values of any kind and any text. What it hands
// out are tokens of its own on the heap, so that a reference or string given back twice or never
// is still a fault the sanitizers see.
class HostileWmiQuery final : public WmiQuery {
 public:
  explicit HostileWmiQuery(AnswerStream& answers) : answers_(answers) {}
  WmiReference CreateLocator() const override { return Made(); }
  WmiReference Connect(WmiReference, WmiString) const override { return Made(); }
  bool SetBlanket(WmiReference) const override {
    answers_.Ask();
    return answers_.Bit();
  }
  WmiReference RunQuery(WmiReference, WmiString, WmiString) const override { return Made(); }
  WmiReference NextObject(WmiReference) const override { return Made(); }
  bool ReadProperty(WmiReference, const char16_t*, WmiValueSink& sink) const override {
    answers_.Ask();
    if (!answers_.Bit()) return false;
    const auto kind = static_cast<WmiValueKind>(answers_.Byte() % 3);
    std::u16string text(kind == WmiValueKind::Text ? answers_.Byte() : 0, u'\0');
    for (char16_t& unit : text) unit = static_cast<char16_t>(answers_.Byte() | (answers_.Byte() << 8));
    sink.Take(kind, text);
    return true;
  }
  void Release(WmiInterface, WmiReference reference) const noexcept override {
    delete static_cast<Token*>(reference.raw);
  }
  WmiString MakeString(const char16_t*) const override { return {MadeString()}; }
  WmiString WidenString(const char*) const override { return {MadeString()}; }
  void FreeString(WmiString text) const noexcept override { delete static_cast<Token*>(text.raw); }

 private:
  struct Token {};
  WmiReference Made() const {
    answers_.Ask();
    return answers_.Bit() ? WmiReference{new Token} : WmiReference{};
  }
  void* MadeString() const {
    answers_.Ask();
    return new Token;
  }
  AnswerStream& answers_;
};

// Writes any bytes, but never more than it was given room for.
class HostileAnsiConversion final : public AnsiConversion {
 public:
  explicit HostileAnsiConversion(AnswerStream& answers) : answers_(answers) {}
  void ConvertToAnsi(const char16_t*, std::span<std::uint8_t> out) const override {
    answers_.Ask();
    answers_.Fill(out, answers_.Size(static_cast<std::uint32_t>(out.size())));
  }
  std::uint32_t CodePage() const override {
    answers_.Ask();
    return answers_.U32();
  }

 private:
  AnswerStream& answers_;
};

// All of them over one stream, in the order the questions come.
class HostilePlatform {
 public:
  explicit HostilePlatform(std::span<const std::uint8_t> script)
      : answers_(script),
        accounts_(answers_),
        version_(answers_),
        registry_(answers_),
        processor_(answers_),
        display_(answers_),
        devices_(answers_),
        adapters_(answers_),
        sockets_(answers_),
        wmi_(answers_),
        ansi_(answers_) {}
  HostilePlatform(const HostilePlatform&) = delete;
  HostilePlatform& operator=(const HostilePlatform&) = delete;

  [[nodiscard]] Platform view() const {
    return Platform{accounts_, version_, registry_, processor_, display_, devices_, adapters_, sockets_, wmi_, ansi_};
  }
  [[nodiscard]] int questions() const { return answers_.questions(); }

 private:
  AnswerStream answers_;
  HostileAccountNames accounts_;
  HostileVersionQuery version_;
  HostileRegistry registry_;
  HostileProcessor processor_;
  HostileDisplayDevices display_;
  HostileDeviceControl devices_;
  HostileAdapterQuery adapters_;
  HostileWindowsSockets sockets_;
  HostileWmiQuery wmi_;
  HostileAnsiConversion ansi_;
};

}  // namespace orv::test
