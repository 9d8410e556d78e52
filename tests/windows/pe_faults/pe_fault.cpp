// One small DLL per fault that a check of the built image must find; ORV_PE_FAULT picks which.

#include "platform/win32/win32.h"

#if ORV_PE_FAULT_IMPORT
#include <iphlpapi.h>
#endif

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

#if ORV_PE_FAULT_TLS_CALLBACK
// A callback of our own in the loader's TLS callback list: it would run on every thread.
extern "C" void NTAPI OwnTlsCallback(PVOID, DWORD, PVOID) {}
extern "C" __attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK kOwnTlsCallback = OwnTlsCallback;
#endif

#if ORV_PE_FAULT_WRITABLE_CODE
// Code in a section that is writable too.
__asm__(".section .wxcode,\"xw\"\n.globl WritableCode\nWritableCode:\n  ret\n.text\n");
#endif

#if ORV_PE_FAULT_NEWER_IMPORT
// Documented from Windows 8 and Server 2012 only: importing it raises the oldest Windows.
extern "C" __declspec(dllimport) void WINAPI GetSystemTimePreciseAsFileTime(FILETIME* now);
#endif

extern "C" __declspec(dllexport) unsigned int __stdcall IsVirtualMachine(void) {
#if ORV_PE_FAULT_NEWER_IMPORT
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  return now.dwLowDateTime;
#elif ORV_PE_FAULT_IMPORT
  ULONG size = 0;
  return ::GetAdaptersInfo(nullptr, &size);
#else
  return 0;
#endif
}
