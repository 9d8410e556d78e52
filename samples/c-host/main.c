/* Prints the twelve values of OrvNativeSupportX64.dll on this machine, one line each:
 *   GetBinding...   64 hex digits, or "none" when the component gave no value
 *   GetDisplay...   the text in quotes (bytes outside printable ASCII as \xNN), or "none"
 *   IsVirtualMachine  0x80000000 or 0x00000000
 *
 * It follows the library's buffer rules: every buffer holds 32 bytes and is zeroed before the
 * call, since an export that has nothing to give leaves the buffer as it was, and the computer
 * name and IPv4 texts carry no terminating zero of their own. The extra 33rd byte stays zero,
 * so even a display text of all 32 bytes ends. */
#include <stdio.h>
#include <string.h>

#include <objbase.h>

#include "OrvNativeSupportX64.h"

typedef void(__stdcall* BufferExport)(unsigned char* buffer32);

struct Export {
  const char* name;
  BufferExport call;
};

static int IsAllZero(const unsigned char* bytes, size_t count) {
  size_t i;
  for (i = 0; i < count; ++i) {
    if (bytes[i] != 0) return 0;
  }
  return 1;
}

static void PrintBinding(const char* name, BufferExport call) {
  unsigned char buffer[32];
  size_t i;
  memset(buffer, 0, sizeof buffer);
  call(buffer);
  printf("%-24s", name);
  if (IsAllZero(buffer, sizeof buffer)) {
    printf("none\n");
    return;
  }
  for (i = 0; i < sizeof buffer; ++i) printf("%02x", buffer[i]);
  printf("\n");
}

static void PrintDisplay(const char* name, BufferExport call) {
  unsigned char buffer[33];
  size_t i;
  memset(buffer, 0, sizeof buffer);
  call(buffer);
  printf("%-24s", name);
  if (buffer[0] == 0) {
    printf("none\n");
    return;
  }
  printf("\"");
  for (i = 0; buffer[i] != 0; ++i) {
    if (buffer[i] >= 0x20 && buffer[i] <= 0x7E && buffer[i] != '\\' && buffer[i] != '"') {
      printf("%c", buffer[i]);
    } else {
      printf("\\x%02x", buffer[i]);
    }
  }
  printf("\"\n");
}

int main(void) {
  static const struct Export bindings[] = {
      {"GetBindingBios", GetBindingBios},         {"GetBindingHardDrive", GetBindingHardDrive},
      {"GetBindingMacAddress", GetBindingMacAddress}, {"GetBindingMotherBoard", GetBindingMotherBoard},
      {"GetBindingProcessor", GetBindingProcessor}, {"GetBindingUserName", GetBindingUserName},
      {"GetBindingVideo", GetBindingVideo},       {"GetBindingWindows", GetBindingWindows},
  };
  static const struct Export displays[] = {
      {"GetDisplayComputerName", GetDisplayComputerName},
      {"GetDisplayLocalIpV4", GetDisplayLocalIpV4},
      {"GetDisplayUserName", GetDisplayUserName},
  };
  size_t i;
  /* The board and BIOS values come from WMI over COM, which the host initialises on its
   * thread; without it those two exports give nothing. */
  const HRESULT com = CoInitializeEx(NULL, COINIT_MULTITHREADED);
  for (i = 0; i < sizeof bindings / sizeof bindings[0]; ++i) PrintBinding(bindings[i].name, bindings[i].call);
  for (i = 0; i < sizeof displays / sizeof displays[0]; ++i) PrintDisplay(displays[i].name, displays[i].call);
  printf("%-24s0x%08x\n", "IsVirtualMachine", IsVirtualMachine());
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}
