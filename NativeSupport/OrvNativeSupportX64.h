/* OrvNativeSupportX64.dll: machine-binding values for licence managers.
 *
 * Every buffer argument points to at least 32 writable bytes owned by the caller; a null
 * buffer makes the export return at once, gathering and writing nothing.
 *  - GetBinding*: writes a 32-byte binding value over bytes 0 to 31, or leaves all 32 untouched
 *    when the component yields nothing.
 *  - GetDisplay*: copies a short ANSI text to the start of the buffer and adds no terminator;
 *    the user name carries its own zero, the computer name and the IPv4 text do not. A text
 *    longer than 32 bytes is not written. Zero the buffer before the call.
 *  - IsVirtualMachine: 0x80000000 when the processor reports a hypervisor, else 0.
 * GetBindingMotherBoard and GetBindingBios need COM initialised on the calling thread.
 * Out of memory is raised as the structured exception STATUS_NO_MEMORY (0xC0000017); the
 * buffer has not been written then. */
#ifndef ORV_NATIVE_SUPPORT_X64_H
#define ORV_NATIVE_SUPPORT_X64_H

#ifdef __cplusplus
extern "C" {
#endif

#ifndef ORV_NATIVE_SUPPORT_API
#define ORV_NATIVE_SUPPORT_API __declspec(dllimport)
#endif

ORV_NATIVE_SUPPORT_API void __stdcall GetBindingBios(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void __stdcall GetBindingHardDrive(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void __stdcall GetBindingMacAddress(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void __stdcall GetBindingMotherBoard(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void __stdcall GetBindingProcessor(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void __stdcall GetBindingUserName(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void __stdcall GetBindingVideo(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void __stdcall GetBindingWindows(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void __stdcall GetDisplayComputerName(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void __stdcall GetDisplayLocalIpV4(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void __stdcall GetDisplayUserName(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API unsigned int __stdcall IsVirtualMachine(void);

/* For hosts that load the library with LoadLibrary and GetProcAddress. */
typedef void(__stdcall* OrvBufferExport)(unsigned char* buffer32);
typedef unsigned int(__stdcall* OrvFlagExport)(void);

#ifdef __cplusplus
}
#endif

#endif
