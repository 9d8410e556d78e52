// The library's outer face: the entry point and the twelve exports. Each export runs its portable
// call over Win32 and translates the one condition that may leave it, running out of memory.

#define ORV_NATIVE_SUPPORT_API extern "C"
#include "OrvNativeSupportX64.h"
#include "export_calls.h"
#include "out_of_memory.h"
#include "out_of_memory_guard.h"
#include "platform/win32/win32.h"
#include "platform/win32/win32_platform.h"

namespace {

void RunBufferExport(orv::BufferExportCall call, unsigned char* buffer) noexcept {
  // A null buffer would fault inside the host's process only after all the gathering; it gets
  // nothing, at once. A buffer shorter than 32 bytes cannot be told from a good one.
  if (buffer == nullptr) return;
  orv::RunGuardingOutOfMemory(
      [&] {
        const orv::win32::Win32Platform platform;
        call(platform.view(), buffer);
      },
      orv::RaiseOutOfMemory);
}

}  // namespace

// Loading does nothing of its own.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

#define ORV_BUFFER_EXPORT(name) \
  void __stdcall name(unsigned char* buffer32) { RunBufferExport(orv::Call##name, buffer32); }

ORV_BUFFER_EXPORT(GetBindingBios)
ORV_BUFFER_EXPORT(GetBindingHardDrive)
ORV_BUFFER_EXPORT(GetBindingMacAddress)
ORV_BUFFER_EXPORT(GetBindingMotherBoard)
ORV_BUFFER_EXPORT(GetBindingProcessor)
ORV_BUFFER_EXPORT(GetBindingUserName)
ORV_BUFFER_EXPORT(GetBindingVideo)
ORV_BUFFER_EXPORT(GetBindingWindows)
ORV_BUFFER_EXPORT(GetDisplayComputerName)
ORV_BUFFER_EXPORT(GetDisplayLocalIpV4)
ORV_BUFFER_EXPORT(GetDisplayUserName)

unsigned int __stdcall IsVirtualMachine(void) {
  const orv::win32::Win32Platform platform;
  return orv::CallIsVirtualMachine(platform.view());
}
