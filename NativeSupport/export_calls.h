#pragma once
// The twelve exports as portable calls over a Platform. The DLL runs them over Win32 and the
// probe over a replayed snapshot, so both give the same bytes by construction.
//
// A buffer call handed a null buffer returns at once: it asks the platform nothing and writes
// nothing.
//
// The calls throw std::bad_alloc when memory runs out, after their own buffers are released and
// before the caller's buffer is written; translating that for the host is the boundary's job.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/platform.h"

namespace orv {

enum class DeliveryRule { Binding, Display, Flag };

using BufferExportCall = void (*)(const Platform& platform, std::uint8_t* buffer);
using FlagExportCall = std::uint32_t (*)(const Platform& platform);

// Receives what one buffer export's source gathered (a binding) or made (a display text), while
// those bytes live; the export's delivery rule is applied to them afterwards, or, for a tool
// that explains a value, not at all.
class GatheredBytesSink {
 public:
  virtual void Take(std::span<const std::uint8_t> bytes) = 0;

 protected:
  ~GatheredBytesSink() = default;
};

// The gathering step of a buffer export, apart from its delivery: runs the export's source over
// the platform and hands its bytes to the sink once. A source that is not built hands nothing.
using GatherCall = void (*)(const Platform& platform, GatheredBytesSink& sink);

struct ExportCall {
  std::string_view name;
  std::uint32_t ordinal;
  DeliveryRule rule;
  BufferExportCall withBuffer;  // null for the flag export
  FlagExportCall flag;          // null for the others
  GatherCall gather;            // null for the flag export; withBuffer is gather, then delivery
};

// All twelve, in alphabetical order of their names, which is also their ordinal order.
[[nodiscard]] std::span<const ExportCall> ExportCalls();

void CallGetBindingBios(const Platform& platform, std::uint8_t* buffer);
void CallGetBindingHardDrive(const Platform& platform, std::uint8_t* buffer);
void CallGetBindingMacAddress(const Platform& platform, std::uint8_t* buffer);
void CallGetBindingMotherBoard(const Platform& platform, std::uint8_t* buffer);
void CallGetBindingProcessor(const Platform& platform, std::uint8_t* buffer);
void CallGetBindingUserName(const Platform& platform, std::uint8_t* buffer);
void CallGetBindingVideo(const Platform& platform, std::uint8_t* buffer);
void CallGetBindingWindows(const Platform& platform, std::uint8_t* buffer);
void CallGetDisplayComputerName(const Platform& platform, std::uint8_t* buffer);
void CallGetDisplayLocalIpV4(const Platform& platform, std::uint8_t* buffer);
void CallGetDisplayUserName(const Platform& platform, std::uint8_t* buffer);
[[nodiscard]] std::uint32_t CallIsVirtualMachine(const Platform& platform);

inline constexpr std::uint32_t kHypervisorPresentBit = 0x80000000;  // CPUID leaf 1, ecx bit 31

}  // namespace orv
