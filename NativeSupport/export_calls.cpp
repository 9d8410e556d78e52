#include "export_calls.h"

#include <array>

#include "delivery.h"
#include "sources/display/video_identity.h"
#include "sources/network/local_ipv4.h"
#include "sources/network/mac_addresses.h"
#include "sources/processor/processor_identity.h"
#include "sources/storage/hard_drive_serial.h"
#include "sources/system/computer_name.h"
#include "sources/system/user_name.h"
#include "sources/system/windows_identity.h"

namespace orv {

// Exports whose sources are not built yet gather nothing, so the caller's buffer stays as it was.
void CallGetBindingBios(const Platform&, std::uint8_t*) {}
void CallGetBindingMotherBoard(const Platform&, std::uint8_t*) {}

void CallGetBindingMacAddress(const Platform& platform, std::uint8_t* buffer) {
  if (buffer == nullptr) return;
  DeliverBinding(MacAddressBytes(CollectMacAddresses(platform.adapters)), buffer);
}

void CallGetBindingHardDrive(const Platform& platform, std::uint8_t* buffer) {
  if (buffer == nullptr) return;
  DeliverBinding(HardDriveSerialBytes(CollectHardDriveSerial(platform)), buffer);
}

void CallGetBindingUserName(const Platform& platform, std::uint8_t* buffer) {
  if (buffer == nullptr) return;
  DeliverBinding(CollectUserName(platform.accounts), buffer);
}

// Both texts are bounded and held in place: these two exports allocate nothing.
void CallGetBindingProcessor(const Platform& platform, std::uint8_t* buffer) {
  if (buffer == nullptr) return;
  ProcessorText text;
  CollectProcessorIdentity(platform.processor, text);
  DeliverBinding(text.view(), buffer);
}

void CallGetBindingVideo(const Platform& platform, std::uint8_t* buffer) {
  if (buffer == nullptr) return;
  VideoIdentity identity;
  CollectVideoIdentity(platform.display, identity);
  DeliverBinding(identity.view(), buffer);
}

void CallGetBindingWindows(const Platform& platform, std::uint8_t* buffer) {
  if (buffer == nullptr) return;
  DeliverBinding(CollectWindowsIdentity(platform.version, platform.registry), buffer);
}

void CallGetDisplayComputerName(const Platform& platform, std::uint8_t* buffer) {
  if (buffer == nullptr) return;
  DeliverDisplayText(CollectComputerName(platform.accounts), buffer);
}

void CallGetDisplayLocalIpV4(const Platform& platform, std::uint8_t* buffer) {
  if (buffer == nullptr) return;
  DeliverDisplayText(CollectLocalIpV4(platform.sockets), buffer);
}

void CallGetDisplayUserName(const Platform& platform, std::uint8_t* buffer) {
  if (buffer == nullptr) return;
  DeliverDisplayText(CollectUserName(platform.accounts), buffer);
}

std::uint32_t CallIsVirtualMachine(const Platform& platform) {
  CpuidRegisters regs{.eax = 1, .ebx = 0, .ecx = 0, .edx = 0};
  platform.processor.ExecuteCpuid(regs);
  return regs.ecx & kHypervisorPresentBit;  // the mask itself, never reduced to 1
}

namespace {

constexpr ExportCall Binding(std::string_view name, std::uint32_t ordinal, BufferExportCall call) {
  return {name, ordinal, DeliveryRule::Binding, call, nullptr};
}
constexpr ExportCall Display(std::string_view name, std::uint32_t ordinal, BufferExportCall call) {
  return {name, ordinal, DeliveryRule::Display, call, nullptr};
}

constexpr std::array<ExportCall, 12> kExportCalls = {{
    Binding("GetBindingBios", 1, CallGetBindingBios),
    Binding("GetBindingHardDrive", 2, CallGetBindingHardDrive),
    Binding("GetBindingMacAddress", 3, CallGetBindingMacAddress),
    Binding("GetBindingMotherBoard", 4, CallGetBindingMotherBoard),
    Binding("GetBindingProcessor", 5, CallGetBindingProcessor),
    Binding("GetBindingUserName", 6, CallGetBindingUserName),
    Binding("GetBindingVideo", 7, CallGetBindingVideo),
    Binding("GetBindingWindows", 8, CallGetBindingWindows),
    Display("GetDisplayComputerName", 9, CallGetDisplayComputerName),
    Display("GetDisplayLocalIpV4", 10, CallGetDisplayLocalIpV4),
    Display("GetDisplayUserName", 11, CallGetDisplayUserName),
    {"IsVirtualMachine", 12, DeliveryRule::Flag, nullptr, CallIsVirtualMachine},
}};

}  // namespace

std::span<const ExportCall> ExportCalls() { return kExportCalls; }

}  // namespace orv
