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
#include "sources/wmi/wmi_class_text.h"

namespace orv {

namespace {

class DeliveringSink final : public GatheredBytesSink {
 public:
  DeliveringSink(DeliveryRule rule, std::uint8_t* buffer) : rule_(rule), buffer_(buffer) {}
  void Take(std::span<const std::uint8_t> bytes) override {
    if (rule_ == DeliveryRule::Binding) {
      DeliverBinding(bytes, buffer_);
    } else {
      DeliverDisplayText(bytes, buffer_);
    }
  }

 private:
  DeliveryRule rule_;
  std::uint8_t* buffer_;
};

// Gathering, then delivery into the caller's buffer: the one way every buffer export runs.
void GatherAndDeliver(GatherCall gather, DeliveryRule rule, const Platform& platform, std::uint8_t* buffer) {
  if (buffer == nullptr) return;
  DeliveringSink sink(rule, buffer);
  gather(platform, sink);
}

void GatherGetBindingBios(const Platform& platform, GatheredBytesSink& sink) {
  sink.Take(CollectBiosProperties(platform.wmi, platform.ansi));
}

void GatherGetBindingMotherBoard(const Platform& platform, GatheredBytesSink& sink) {
  sink.Take(CollectBaseBoardProperties(platform.wmi, platform.ansi));
}

void GatherGetBindingMacAddress(const Platform& platform, GatheredBytesSink& sink) {
  sink.Take(BuildMacAddressBytes(CollectMacAddresses(platform.adapters)).view());
}

void GatherGetBindingHardDrive(const Platform& platform, GatheredBytesSink& sink) {
  const HardDriveSerialText text = CollectHardDriveSerial(platform);
  sink.Take(HardDriveSerialBytes(text));
}

void GatherGetBindingUserName(const Platform& platform, GatheredBytesSink& sink) {
  sink.Take(CollectUserName(platform.accounts).view());
}

// Both texts are bounded and held in place: these two exports allocate nothing.
void GatherGetBindingProcessor(const Platform& platform, GatheredBytesSink& sink) {
  ProcessorText text;
  CollectProcessorIdentity(platform.processor, text);
  sink.Take(text.view());
}

void GatherGetBindingVideo(const Platform& platform, GatheredBytesSink& sink) {
  VideoIdentity identity;
  CollectVideoIdentity(platform.display, identity);
  sink.Take(identity.view());
}

void GatherGetBindingWindows(const Platform& platform, GatheredBytesSink& sink) {
  sink.Take(CollectWindowsIdentity(platform.version, platform.registry));
}

void GatherGetDisplayComputerName(const Platform& platform, GatheredBytesSink& sink) {
  sink.Take(CollectComputerName(platform.accounts).view());
}

void GatherGetDisplayLocalIpV4(const Platform& platform, GatheredBytesSink& sink) {
  sink.Take(CollectLocalIpV4(platform.sockets).view());
}

void GatherGetDisplayUserName(const Platform& platform, GatheredBytesSink& sink) {
  sink.Take(CollectUserName(platform.accounts).view());
}

}  // namespace

#define ORV_BINDING_CALL(name) \
  void Call##name(const Platform& platform, std::uint8_t* buffer) { \
    GatherAndDeliver(Gather##name, DeliveryRule::Binding, platform, buffer); \
  }
#define ORV_DISPLAY_CALL(name) \
  void Call##name(const Platform& platform, std::uint8_t* buffer) { \
    GatherAndDeliver(Gather##name, DeliveryRule::Display, platform, buffer); \
  }

ORV_BINDING_CALL(GetBindingBios)
ORV_BINDING_CALL(GetBindingHardDrive)
ORV_BINDING_CALL(GetBindingMacAddress)
ORV_BINDING_CALL(GetBindingMotherBoard)
ORV_BINDING_CALL(GetBindingProcessor)
ORV_BINDING_CALL(GetBindingUserName)
ORV_BINDING_CALL(GetBindingVideo)
ORV_BINDING_CALL(GetBindingWindows)
ORV_DISPLAY_CALL(GetDisplayComputerName)
ORV_DISPLAY_CALL(GetDisplayLocalIpV4)
ORV_DISPLAY_CALL(GetDisplayUserName)

std::uint32_t CallIsVirtualMachine(const Platform& platform) {
  CpuidRegisters regs{.eax = 1, .ebx = 0, .ecx = 0, .edx = 0};
  platform.processor.ExecuteCpuid(regs);
  return regs.ecx & kHypervisorPresentBit;  // the mask itself, never reduced to 1
}

namespace {

constexpr ExportCall Binding(std::string_view name, std::uint32_t ordinal, BufferExportCall call, GatherCall gather) {
  return {name, ordinal, DeliveryRule::Binding, call, nullptr, gather};
}
constexpr ExportCall Display(std::string_view name, std::uint32_t ordinal, BufferExportCall call, GatherCall gather) {
  return {name, ordinal, DeliveryRule::Display, call, nullptr, gather};
}

constexpr std::array<ExportCall, 12> kExportCalls = {{
    Binding("GetBindingBios", 1, CallGetBindingBios, GatherGetBindingBios),
    Binding("GetBindingHardDrive", 2, CallGetBindingHardDrive, GatherGetBindingHardDrive),
    Binding("GetBindingMacAddress", 3, CallGetBindingMacAddress, GatherGetBindingMacAddress),
    Binding("GetBindingMotherBoard", 4, CallGetBindingMotherBoard, GatherGetBindingMotherBoard),
    Binding("GetBindingProcessor", 5, CallGetBindingProcessor, GatherGetBindingProcessor),
    Binding("GetBindingUserName", 6, CallGetBindingUserName, GatherGetBindingUserName),
    Binding("GetBindingVideo", 7, CallGetBindingVideo, GatherGetBindingVideo),
    Binding("GetBindingWindows", 8, CallGetBindingWindows, GatherGetBindingWindows),
    Display("GetDisplayComputerName", 9, CallGetDisplayComputerName, GatherGetDisplayComputerName),
    Display("GetDisplayLocalIpV4", 10, CallGetDisplayLocalIpV4, GatherGetDisplayLocalIpV4),
    Display("GetDisplayUserName", 11, CallGetDisplayUserName, GatherGetDisplayUserName),
    {"IsVirtualMachine", 12, DeliveryRule::Flag, nullptr, CallIsVirtualMachine, nullptr},
}};

}  // namespace

std::span<const ExportCall> ExportCalls() { return kExportCalls; }

}  // namespace orv
