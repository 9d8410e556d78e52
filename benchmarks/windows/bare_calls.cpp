#include "bare_calls.h"
#include "bare_calls_wmi.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "host_support.h"
#include "platform/win32/win32.h"

#include <intrin.h>
#include <winsock2.h>

namespace orv::winbench {
namespace {

// The naming calls each write into one 256-byte area.
void UserName() {
  std::array<char, 256> area;
  DWORD size = area.size();
  static_cast<void>(::GetUserNameA(area.data(), &size));
}

void ComputerName() {
  std::array<char, 256> area;
  DWORD size = area.size();
  static_cast<void>(::GetComputerNameA(area.data(), &size));
}

OSVERSIONINFOA Version() { return wintest::PlatformVersion(); }

// The version, the key for it, the ProductId's size through a one-byte buffer, then the value
// into a buffer one byte longer than that size.
void WindowsIdentity() {
  const OSVERSIONINFOA version = Version();
  const bool xpOrLater = version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion >= 1);
  const char* path = xpOrLater ? "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"
                               : "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return;
  BYTE first = 0;
  DWORD size = 1;
  if (::RegQueryValueExA(key, "ProductId", nullptr, nullptr, &first, &size) == ERROR_MORE_DATA) {
    std::array<BYTE, 512> value;
    DWORD valueSize = size < value.size() ? size : 0;
    static_cast<void>(::RegQueryValueExA(key, "ProductId", nullptr, nullptr, value.data(), &valueSize));
  }
  ::RegCloseKey(key);
}

void Cpuid(int leaf) {
  int regs[4];
  __cpuidex(regs, leaf, 0);
}

void HypervisorFlag() { Cpuid(1); }

// Pinned to the lowest processor the process may use for the CPUID reads, then put back.
void ProcessorIdentity() {
  DWORD_PTR previous = 0;
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetActiveProcessorGroupCount() == 1 && ::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) &&
      process != 0) {
    previous = ::SetThreadAffinityMask(::GetCurrentThread(), process & (~process + 1));
  }
  int regs[4];
  __cpuidex(regs, 0, 0);
  if (regs[0] >= 1) Cpuid(1);
  __cpuidex(regs, static_cast<int>(0x80000000), 0);
  const auto maxExtended = static_cast<unsigned>(regs[0]);
  if (maxExtended >= 0x80000004) {
    for (unsigned leaf = 0x80000002; leaf <= 0x80000004; ++leaf) Cpuid(static_cast<int>(leaf));
  }
  if (maxExtended >= 0x80000006) Cpuid(static_cast<int>(0x80000006));
  if (previous != 0) ::SetThreadAffinityMask(::GetCurrentThread(), previous);
}

void DisplayDevice() {
  DISPLAY_DEVICEA device{};
  device.cb = sizeof device;
  static_cast<void>(::EnumDisplayDevicesA(nullptr, 0, &device, 0));
}

// --- The hard drive: four methods over fixed device ranges, the first that answers ends it ---

constexpr DWORD kSmartGetVersion = 0x74080;
constexpr DWORD kSmartRcvDriveData = 0x7C088;
constexpr DWORD kScsiMiniport = 0x4D008;
constexpr DWORD kStorageQueryProperty = 0x2D1400;
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE OpenDevice(const char* format, int number, DWORD access, DWORD share) {
  char path[32];
  std::snprintf(path, sizeof path, format, number);
  return ::CreateFileA(path, access, share, nullptr, OPEN_EXISTING, 0, nullptr);
}

bool Request(HANDLE device, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize) {
  DWORD returned = 0;
  return ::DeviceIoControl(device, code, in, inSize, out, outSize, &returned, nullptr) != FALSE;
}

bool DrivesBySmart() {
  bool answered = false;
  for (int d = 0; d < 16; ++d) {
    const HANDLE drive = OpenDevice("\\\\.\\PhysicalDrive%d", d, GENERIC_READ | GENERIC_WRITE, kShareReadWrite);
    if (drive == INVALID_HANDLE_VALUE) continue;
    std::array<std::uint8_t, 24> version{};
    if (Request(drive, kSmartGetVersion, nullptr, 0, version.data(), version.size()) && version[3] != 0) {  // bIDEDeviceMap
      std::array<std::uint8_t, 32> in{};
      std::array<std::uint8_t, 528> out{};
      answered |= Request(drive, kSmartRcvDriveData, in.data(), in.size(), out.data(), out.size());
    }
    ::CloseHandle(drive);
  }
  return answered;
}

bool DrivesByScsiMiniport() {
  bool answered = false;
  for (int p = 0; p < 16; ++p) {
    const HANDLE port = OpenDevice("\\\\.\\Scsi%d:", p, GENERIC_READ | GENERIC_WRITE, kShareReadWrite);
    if (port == INVALID_HANDLE_VALUE) continue;
    for (int target = 0; target < 2; ++target) {
      std::array<std::uint8_t, 557> area{};
      answered |= Request(port, kScsiMiniport, area.data(), 60, area.data(), area.size()) && area[98] != 0;
    }
    ::CloseHandle(port);
  }
  return answered;
}

bool DrivesByStorageQuery() {
  std::array<std::uint8_t, 10000> reply;  // as large as the library's reply area
  bool answered = false;
  for (int d = 0; d < 16; ++d) {
    const HANDLE drive = OpenDevice("\\\\.\\PhysicalDrive%d", d, 0, kShareReadWrite);
    if (drive == INVALID_HANDLE_VALUE) continue;
    std::array<std::uint8_t, 12> query{};
    DWORD returned = 0;
    if (::DeviceIoControl(drive, kStorageQueryProperty, query.data(), query.size(), reply.data(),
                          static_cast<DWORD>(reply.size()), &returned, nullptr) &&
        returned >= 28) {
      const DWORD serialAt = reply[24] | (reply[25] << 8) | (reply[26] << 16) | (DWORD{reply[27]} << 24);
      answered |= serialAt != 0 && serialAt < returned && reply[serialAt] != 0;
    }
    ::CloseHandle(drive);
  }
  return answered;
}

void DrivesBySmartFallback() {
  for (int d = 0; d < 16; ++d) {
    const HANDLE drive = OpenDevice("\\\\.\\PhysicalDrive%d", d, GENERIC_READ | GENERIC_WRITE,
                                    kShareReadWrite | FILE_SHARE_DELETE);
    if (drive == INVALID_HANDLE_VALUE) continue;
    std::array<std::uint8_t, 24> version{};
    if (Request(drive, kSmartGetVersion, nullptr, 0, version.data(), version.size())) {
      std::array<std::uint8_t, 545> area{};
      static_cast<void>(Request(drive, kSmartRcvDriveData, area.data(), 33, area.data(), area.size()));
    }
    ::CloseHandle(drive);
  }
}

void HardDrive() {
  if (Version().dwPlatformId != VER_PLATFORM_WIN32_NT) return;
  if (DrivesBySmart() || DrivesByScsiMiniport() || DrivesByStorageQuery()) return;
  DrivesBySmartFallback();
}

// --- Network ---

// iphlpapi.dll from the system folder for each call, and one GetAdaptersInfo into 16 records.
void AdapterList() {
  const HMODULE iphlpapi = ::LoadLibraryExW(L"iphlpapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (iphlpapi == nullptr) return;
  using GetAdaptersInfoCall = ULONG(WINAPI*)(void*, PULONG);
  const auto getAdaptersInfo = reinterpret_cast<GetAdaptersInfoCall>(
      reinterpret_cast<void*>(::GetProcAddress(iphlpapi, "GetAdaptersInfo")));
  if (getAdaptersInfo != nullptr) {
    alignas(8) std::array<std::uint8_t, 16 * 704> list;
    ULONG size = list.size();
    static_cast<void>(getAdaptersInfo(list.data(), &size));
  }
  ::FreeLibrary(iphlpapi);
}

// Windows Sockets 2.2 started and cleaned up around the host name, its first address and the
// address's text.
void LocalIpV4() {
  WSADATA data;
  const bool started = ::WSAStartup(0x0202, &data) == 0;
  std::array<char, 64> name{};
  if (::gethostname(name.data(), name.size()) != SOCKET_ERROR) {
    const hostent* entry = ::gethostbyname(name.data());
    if (entry != nullptr && entry->h_addr_list != nullptr && entry->h_addr_list[0] != nullptr) {
      in_addr address;
      std::memcpy(&address, entry->h_addr_list[0], sizeof address);
      static_cast<void>(::inet_ntoa(address));
    }
  }
  if (started) ::WSACleanup();
}

struct Row {
  std::string_view name;
  BareCalls calls;
};

constexpr std::array kRows = {
    Row{"GetBindingBios", BiosText},
    Row{"GetBindingHardDrive", HardDrive},
    Row{"GetBindingMacAddress", AdapterList},
    Row{"GetBindingMotherBoard", BaseBoardText},
    Row{"GetBindingProcessor", ProcessorIdentity},
    Row{"GetBindingUserName", UserName},
    Row{"GetBindingVideo", DisplayDevice},
    Row{"GetBindingWindows", WindowsIdentity},
    Row{"GetDisplayComputerName", ComputerName},
    Row{"GetDisplayLocalIpV4", LocalIpV4},
    Row{"GetDisplayUserName", UserName},
    Row{"IsVirtualMachine", HypervisorFlag},
};

}  // namespace

BareCalls BareCallsOf(std::string_view exportName) {
  for (const Row& row : kRows) {
    if (row.name == exportName) return row.calls;
  }
  return nullptr;
}

}  // namespace orv::winbench
