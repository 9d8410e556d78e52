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

/* The header also compiles on other systems, for hosts tested against the replay library
 * (OrvNativeSupportReplay.h), which has the same exports there. */
#ifdef _WIN32
#define ORV_NATIVE_SUPPORT_CALL __stdcall
#else
#define ORV_NATIVE_SUPPORT_CALL
#endif

#ifndef ORV_NATIVE_SUPPORT_API
#ifdef _WIN32
#define ORV_NATIVE_SUPPORT_API __declspec(dllimport)
#else
#define ORV_NATIVE_SUPPORT_API
#endif
#endif

ORV_NATIVE_SUPPORT_API void ORV_NATIVE_SUPPORT_CALL GetBindingBios(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void ORV_NATIVE_SUPPORT_CALL GetBindingHardDrive(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void ORV_NATIVE_SUPPORT_CALL GetBindingMacAddress(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void ORV_NATIVE_SUPPORT_CALL GetBindingMotherBoard(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void ORV_NATIVE_SUPPORT_CALL GetBindingProcessor(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void ORV_NATIVE_SUPPORT_CALL GetBindingUserName(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void ORV_NATIVE_SUPPORT_CALL GetBindingVideo(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void ORV_NATIVE_SUPPORT_CALL GetBindingWindows(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void ORV_NATIVE_SUPPORT_CALL GetDisplayComputerName(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void ORV_NATIVE_SUPPORT_CALL GetDisplayLocalIpV4(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API void ORV_NATIVE_SUPPORT_CALL GetDisplayUserName(unsigned char* buffer32);
ORV_NATIVE_SUPPORT_API unsigned int ORV_NATIVE_SUPPORT_CALL IsVirtualMachine(void);

/* For hosts that load the library with LoadLibrary and GetProcAddress. */
typedef void(ORV_NATIVE_SUPPORT_CALL* OrvBufferExport)(unsigned char* buffer32);
typedef unsigned int(ORV_NATIVE_SUPPORT_CALL* OrvFlagExport)(void);

#ifdef __cplusplus
}
#endif

#endif
