// A host as a customer writes one: it loads OrvNativeSupportX64.dll by path, finds the exports
// with GetProcAddress and calls them, never linking the library. It checks the export table and
// PE flags of the loaded image, how many bytes each export writes into a guarded buffer, and the
// values against the platform's own answers and against expectations that the driver script
// computed outside this program (it sets the facts and hashes them with sha256sum).
//
// Usage: host_test.exe DLL_PATH [user=HEX] [user_digest=HEX] [computer=TEXT]
//                      [version=MAJOR.MINOR] [windows_digest=HEX] [hypervisor=0|1]
//                      [video_id=HEX] [video_digest=HEX] [hard_drive=untouched]
//                      [mac_digest=HEX|none] [ipv4=TEXT|none] [board_digest=HEX] [bios_digest=HEX]
//                      [stress] [footprint=ROUNDS] [soak=ROUNDS]
//        host_test.exe DLL_PATH nocom      (the WMI bindings in a process without COM)
// stress: no thread started, then 16 threads at once in MTA and STA apartments.
// footprint=ROUNDS: ROUNDS calls of every export on one thread; handles and heap blocks must not
// grow.
// soak=ROUNDS: ROUNDS calls of every export in this process; handles, heap and private memory
// must not grow.

#include "platform/win32/win32.h"

#include <objbase.h>
#include <tlhelp32.h>
#include <winsock2.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host_support.h"

namespace {

using orv::wintest::Checks;
using orv::wintest::GuardedBuffer;
using orv::wintest::Hex;
using orv::wintest::kBufferSize;

using BufferExport = void(__stdcall*)(unsigned char*);
using FlagExport = unsigned int(__stdcall*)();

enum class Kind { Binding, Display, Flag };

struct ExportRow {
  const char* name;
  WORD ordinal;
  Kind kind;
  bool built;  // exports whose sources are not built yet must write nothing at all
};

// The published interface, written out here rather than taken from the library's own table.
constexpr std::array<ExportRow, 12> kExports = {{
    {"GetBindingBios", 1, Kind::Binding, true},
    {"GetBindingHardDrive", 2, Kind::Binding, true},
    {"GetBindingMacAddress", 3, Kind::Binding, true},
    {"GetBindingMotherBoard", 4, Kind::Binding, true},
    {"GetBindingProcessor", 5, Kind::Binding, true},
    {"GetBindingUserName", 6, Kind::Binding, true},
    {"GetBindingVideo", 7, Kind::Binding, true},
    {"GetBindingWindows", 8, Kind::Binding, true},
    {"GetDisplayComputerName", 9, Kind::Display, true},
    {"GetDisplayLocalIpV4", 10, Kind::Display, true},
    {"GetDisplayUserName", 11, Kind::Display, true},
    {"IsVirtualMachine", 12, Kind::Flag, true},
}};

// System DLLs the library may import from: KnownDLLs, which the loader maps from the system
// folder whatever the host's search order. A MinGW runtime DLL (libstdc++, libgcc_s,
// libwinpthread) or a system DLL outside that list (iphlpapi) here would let a planted copy load.
constexpr std::array<const char*, 7> kAllowedImports = {
    "advapi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll", "user32.dll", "ws2_32.dll",
};

std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// --- Facts from the platform itself -------------------------------------------------------

std::vector<std::uint8_t> PlatformUserName() {
  std::array<char, 256> area{};
  DWORD size = area.size();
  if (!::GetUserNameA(area.data(), &size)) return {};
  return std::vector<std::uint8_t>(area.begin(), area.begin() + size);  // size counts the zero
}

std::vector<std::uint8_t> PlatformComputerName() {
  std::array<char, 256> area{};
  DWORD size = area.size();
  if (!::GetComputerNameA(area.data(), &size)) return {};
  return std::vector<std::uint8_t>(area.begin(), area.begin() + size);  // size leaves it out
}

// DeviceID of display device 0, up to its first zero (the field is 128 bytes).
std::vector<std::uint8_t> PlatformDisplayDeviceId() {
  DISPLAY_DEVICEA device{};
  device.cb = sizeof device;
  if (!::EnumDisplayDevicesA(nullptr, 0, &device, 0)) return {};
  const auto* id = reinterpret_cast<const std::uint8_t*>(device.DeviceID);
  return std::vector<std::uint8_t>(id, std::find(id, id + sizeof device.DeviceID, 0));
}

DWORD_PTR ThreadAffinity() {
  GROUP_AFFINITY affinity{};
  return ::GetThreadGroupAffinity(::GetCurrentThread(), &affinity) ? affinity.Mask : 0;
}

// Wine 8 answers GetProcessHandleCount with 0 (wine-notes.md), so open handles are counted by
// asking about every handle value; Wine hands them out as small multiples of 4.
int CountOpenHandles() {
  int count = 0;
  for (std::uintptr_t value = 4; value < 0x10000; value += 4) {
    DWORD flags = 0;
    if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  }
  return count;
}

int CountThreads() {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++count;
  ::CloseHandle(snapshot);
  return count;
}

// --- The loaded image -----------------------------------------------------------------------

struct Image {
  HMODULE module;
  const std::uint8_t* base;
  const IMAGE_NT_HEADERS64* nt;

  template <class T>
  const T* At(DWORD rva) const {
    return reinterpret_cast<const T*>(base + rva);
  }
  const IMAGE_DATA_DIRECTORY& Directory(int index) const {
    return nt->OptionalHeader.DataDirectory[index];
  }
};

Image Inspect(HMODULE module) {
  const auto* base = reinterpret_cast<const std::uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  return Image{module, base, reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew)};
}

void CheckExportTable(Checks& checks, const Image& image) {
  const auto& dir = image.Directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
  checks.Expect(dir.VirtualAddress != 0, "image has an export directory");
  if (dir.VirtualAddress == 0) return;
  const auto* exports = image.At<IMAGE_EXPORT_DIRECTORY>(dir.VirtualAddress);
  checks.Expect(exports->Base == 1, "ordinals start at 1, got " + std::to_string(exports->Base));
  checks.Expect(exports->NumberOfFunctions == kExports.size() &&
                    exports->NumberOfNames == kExports.size(),
                "twelve exports, all by name: " + std::to_string(exports->NumberOfFunctions) +
                    " functions, " + std::to_string(exports->NumberOfNames) + " names");
  const DWORD names = std::min<DWORD>(exports->NumberOfNames, kExports.size());
  const auto* nameRvas = image.At<DWORD>(exports->AddressOfNames);
  const auto* nameOrdinals = image.At<WORD>(exports->AddressOfNameOrdinals);
  const auto* functions = image.At<DWORD>(exports->AddressOfFunctions);
  for (DWORD i = 0; i < names; ++i) {
    const ExportRow& row = kExports[i];
    const std::string name = image.At<char>(nameRvas[i]);
    const DWORD ordinal = exports->Base + nameOrdinals[i];
    checks.Expect(name == row.name && ordinal == row.ordinal,
                  "export table entry " + std::to_string(i) + " is " + row.name + " @" +
                      std::to_string(row.ordinal) + ": found " + name + " @" +
                      std::to_string(ordinal));
    const FARPROC byName = ::GetProcAddress(image.module, row.name);
    const FARPROC byOrdinal = ::GetProcAddress(image.module, MAKEINTRESOURCEA(row.ordinal));
    const auto* listed = image.base + functions[nameOrdinals[i]];
    checks.Expect(byName != nullptr && byName == byOrdinal &&
                      reinterpret_cast<const std::uint8_t*>(byName) == listed,
                  std::string(row.name) + ": GetProcAddress by name = by ordinal = table entry");
  }
}

void CheckImageFlags(Checks& checks, const Image& image) {
  const WORD flags = image.nt->OptionalHeader.DllCharacteristics;
  checks.Expect(image.nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC &&
                    image.nt->FileHeader.Machine == IMAGE_FILE_MACHINE_AMD64,
                "a 64-bit x64 image");
  checks.Expect((flags & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE) != 0, "DllCharacteristics has DYNAMIC_BASE");
  checks.Expect((flags & IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA) != 0, "DllCharacteristics has HIGH_ENTROPY_VA");
  checks.Expect((flags & IMAGE_DLLCHARACTERISTICS_NX_COMPAT) != 0, "DllCharacteristics has NX_COMPAT");
  // An ASLR flag is only honoured when the image can be moved.
  checks.Expect(image.Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC).Size != 0, "image keeps its relocations");
}

void CheckImports(Checks& checks, const Image& image) {
  const auto& dir = image.Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
  int count = 0;
  if (dir.VirtualAddress != 0) {
    for (const auto* entry = image.At<IMAGE_IMPORT_DESCRIPTOR>(dir.VirtualAddress); entry->Name != 0;
         ++entry, ++count) {
      const std::string name = image.At<char>(entry->Name);
      const bool allowed = std::find(kAllowedImports.begin(), kAllowedImports.end(),
                                     AsciiLower(name)) != kAllowedImports.end();
      checks.Expect(allowed, "imports only system DLLs: " + name);
    }
  }
  checks.Expect(count > 0, "import directory read (" + std::to_string(count) + " DLLs)");
  checks.Expect(image.Directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT).Size == 0, "no delay-load imports");
}

// --- Calling the exports --------------------------------------------------------------------

GuardedBuffer* g_guarded = nullptr;
const char* g_calling = "";
bool g_callingWithNull = false;

// A write past byte 31 lands on the PAGE_NOACCESS page, and any access while an export holds a
// null buffer is a fault inside the host; name the export and stop.
LONG CALLBACK ReportOverrun(EXCEPTION_POINTERS* info) {
  const auto* record = info->ExceptionRecord;
  if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record->NumberParameters < 2)
    return EXCEPTION_CONTINUE_SEARCH;
  const char* what = nullptr;
  if (g_callingWithNull) what = "faulted on a null buffer";
  if (g_guarded != nullptr && g_guarded->IsGuardAddress(record->ExceptionInformation[1]))
    what = "wrote past byte 31 of its buffer";
  if (what == nullptr) return EXCEPTION_CONTINUE_SEARCH;
  std::printf("FAIL %s %s\n", g_calling, what);
  std::fflush(stdout);
  ::TerminateProcess(::GetCurrentProcess(), 3);
  return EXCEPTION_CONTINUE_SEARCH;
}

struct Observed {
  std::array<bool, kBufferSize> written{};
  std::vector<std::uint8_t> bytes;  // what was written; prefill where nothing was
  bool frontKept = true;
  bool stable = true;  // where both runs wrote, they wrote the same
  [[nodiscard]] std::size_t WrittenCount() const {
    return static_cast<std::size_t>(std::count(written.begin(), written.end(), true));
  }
  [[nodiscard]] bool WrittenIsPrefix(std::size_t n) const {
    for (std::size_t i = 0; i < kBufferSize; ++i)
      if (written[i] != (i < n)) return false;
    return true;
  }
};

// Two calls with different prefills: a byte that kept its prefill in both was not written,
// whatever value the export might have put there.
Observed Observe(const char* name, BufferExport call, const GuardedBuffer& guarded) {
  constexpr std::uint8_t kFirst = 0xA5;
  constexpr std::uint8_t kSecond = 0x5A;
  g_calling = name;
  guarded.Fill(kFirst);
  call(guarded.data());
  const auto first = guarded.Bytes();
  const bool firstFront = guarded.FrontKept(kFirst);
  guarded.Fill(kSecond);
  call(guarded.data());
  const auto second = guarded.Bytes();
  Observed seen;
  seen.frontKept = firstFront && guarded.FrontKept(kSecond);
  seen.bytes = first;
  for (std::size_t i = 0; i < kBufferSize; ++i) {
    const bool inFirst = first[i] != kFirst;
    const bool inSecond = second[i] != kSecond;
    seen.written[i] = inFirst || inSecond;
    if (!inFirst) seen.bytes[i] = second[i];
    if (inFirst && inSecond && first[i] != second[i]) seen.stable = false;
  }
  return seen;
}

struct Library {
  HMODULE module = nullptr;
  std::map<std::string, BufferExport> buffers;
  FlagExport isVirtualMachine = nullptr;

  [[nodiscard]] BufferExport Buffer(const std::string& name) const { return buffers.at(name); }
};

void CheckBufferDiscipline(Checks& checks, const Library& lib, const GuardedBuffer& guarded) {
  for (const ExportRow& row : kExports) {
    if (row.kind == Kind::Flag) continue;
    const Observed seen = Observe(row.name, lib.Buffer(row.name), guarded);
    const std::string name = row.name;
    const std::size_t n = seen.WrittenCount();
    checks.Expect(seen.frontKept, name + ": nothing written before the buffer");
    checks.Expect(seen.stable, name + ": two calls write the same bytes");
    if (!row.built) {
      checks.Expect(n == 0, name + ": not built, writes nothing (wrote " + std::to_string(n) + ")");
    } else if (row.kind == Kind::Binding) {
      checks.Expect(n == 0 || n == kBufferSize, name + ": writes 0 or 32 bytes (wrote " + std::to_string(n) + ")");
    } else {
      checks.Expect(seen.WrittenIsPrefix(n), name + ": writes a prefix of the buffer");
    }
  }
}

// A host's mistake that must not become a fault inside its own process.
void CheckNullBuffer(Checks& checks, const Library& lib) {
  for (const auto& [name, call] : lib.buffers) {
    g_calling = name.c_str();
    g_callingWithNull = true;
    call(nullptr);
    g_callingWithNull = false;
    checks.Expect(true, name + ": returns on a null buffer");
  }
}

std::optional<std::vector<std::uint8_t>> Arg(const std::map<std::string, std::string>& args,
                                             const std::string& key) {
  const auto found = args.find(key);
  if (found == args.end()) return std::nullopt;
  auto bytes = orv::wintest::ParseHex(found->second);
  if (!bytes) {
    std::printf("FAIL argument %s is not hex\n", key.c_str());
    ::ExitProcess(2);
  }
  return bytes;
}

void CheckUserName(Checks& checks, const Library& lib, const GuardedBuffer& guarded,
                   const std::map<std::string, std::string>& args) {
  const auto platform = PlatformUserName();
  checks.Expect(!platform.empty(), "GetUserNameA answers: " + Hex(platform));
  if (const auto expected = Arg(args, "user"))
    checks.Expect(platform == *expected, "GetUserNameA gives the name the driver set: expected " +
                                             Hex(*expected) + ", got " + Hex(platform));

  // A name that does not fit with its zero is not displayed at all.
  const Observed display = Observe("GetDisplayUserName", lib.Buffer("GetDisplayUserName"), guarded);
  const std::size_t n = display.WrittenCount();
  if (platform.size() <= kBufferSize) {
    const std::vector<std::uint8_t> shown(display.bytes.begin(), display.bytes.begin() + n);
    checks.Expect(display.WrittenIsPrefix(platform.size()) && shown == platform,
                  "GetDisplayUserName writes the name with its zero: expected " + Hex(platform) +
                      ", wrote " + Hex(shown));
  } else {
    checks.Expect(n == 0, "GetDisplayUserName leaves a " + std::to_string(platform.size()) +
                              "-byte name unwritten (wrote " + std::to_string(n) + ")");
  }

  const Observed binding = Observe("GetBindingUserName", lib.Buffer("GetBindingUserName"), guarded);
  if (const auto expected = Arg(args, "user_digest"))
    checks.Expect(binding.WrittenCount() == kBufferSize && binding.bytes == *expected,
                  "GetBindingUserName: expected " + Hex(*expected) + ", got " + Hex(binding.bytes));
}

void CheckComputerName(Checks& checks, const Library& lib, const GuardedBuffer& guarded,
                       const std::map<std::string, std::string>& args) {
  const auto platform = PlatformComputerName();
  const auto found = args.find("computer");
  if (found != args.end()) {
    const std::vector<std::uint8_t> expected(found->second.begin(), found->second.end());
    checks.Expect(platform == expected, "GetComputerNameA gives " + found->second + ": got " + Hex(platform));
  }
  const Observed display =
      Observe("GetDisplayComputerName", lib.Buffer("GetDisplayComputerName"), guarded);
  const std::size_t n = display.WrittenCount();
  const std::vector<std::uint8_t> shown(display.bytes.begin(), display.bytes.begin() + n);
  // No terminator: the byte after the name keeps the caller's prefill.
  checks.Expect(!platform.empty() && display.WrittenIsPrefix(platform.size()) && shown == platform,
                "GetDisplayComputerName writes the name and nothing after it: expected " +
                    Hex(platform) + ", wrote " + Hex(shown));
}

// The adapters and the host name's address are the driver's, made in a network namespace of its
// own: mac_digest is the SHA-256 of the bytes it built from the Ethernet addresses it gave, and
// ipv4 the address it gave the host name; "none" where the export must leave the buffer as it was.
void CheckMacAddress(Checks& checks, const Library& lib, const GuardedBuffer& guarded,
                     const std::map<std::string, std::string>& args) {
  const auto found = args.find("mac_digest");
  if (found == args.end()) return;
  const Observed binding = Observe("GetBindingMacAddress", lib.Buffer("GetBindingMacAddress"), guarded);
  if (found->second == "none") {
    checks.Expect(binding.WrittenCount() == 0, "GetBindingMacAddress leaves the buffer untouched (wrote " +
                                                   std::to_string(binding.WrittenCount()) + ")");
    return;
  }
  const auto expected = Arg(args, "mac_digest");
  checks.Expect(binding.WrittenCount() == kBufferSize && binding.bytes == *expected,
                "GetBindingMacAddress: expected " + Hex(*expected) + ", got " + Hex(binding.bytes));
}

void CheckLocalIpV4(Checks& checks, const Library& lib, const GuardedBuffer& guarded,
                    const std::map<std::string, std::string>& args) {
  const auto found = args.find("ipv4");
  if (found == args.end()) return;
  const Observed display = Observe("GetDisplayLocalIpV4", lib.Buffer("GetDisplayLocalIpV4"), guarded);
  const std::size_t n = display.WrittenCount();
  if (found->second == "none") {
    checks.Expect(n == 0, "GetDisplayLocalIpV4 leaves the buffer untouched (wrote " + std::to_string(n) + ")");
    return;
  }
  const std::vector<std::uint8_t> expected(found->second.begin(), found->second.end());
  const std::vector<std::uint8_t> shown(display.bytes.begin(), display.bytes.begin() + n);
  // No terminator: the byte after the text keeps the caller's prefill.
  checks.Expect(display.WrittenIsPrefix(expected.size()) && shown == expected,
                "GetDisplayLocalIpV4 writes " + found->second + " and nothing after it: wrote " + Hex(shown));
}

// Windows counts start-ups of Windows Sockets per process. The library's calls leave none of
// their own behind, and a host that runs Windows Sockets itself keeps its one: its WSACleanup
// releases the last start-up, and a second one finds nothing to release.
void CheckSocketsPairing(Checks& checks, const Library& lib) {
  std::array<unsigned char, kBufferSize> buffer{};
  const BufferExport display = lib.Buffer("GetDisplayLocalIpV4");
  display(buffer.data());
  checks.Expect(::WSACleanup() == SOCKET_ERROR, "GetDisplayLocalIpV4 leaves no start-up of Windows Sockets behind");
  WSADATA data{};
  const bool started = ::WSAStartup(0x0202, &data) == 0;
  for (int i = 0; i < 3; ++i) display(buffer.data());
  const bool hostKept = ::WSACleanup() == 0;
  const bool nothingLeft = ::WSACleanup() == SOCKET_ERROR;
  checks.Expect(started && hostKept && nothingLeft,
                "a host running Windows Sockets keeps its own start-up across GetDisplayLocalIpV4 calls");
}

void CheckWindows(Checks& checks, const Library& lib, const GuardedBuffer& guarded,
                  const std::map<std::string, std::string>& args) {
  const auto version = args.find("version");
  if (version != args.end()) {
    const OSVERSIONINFOA info = orv::wintest::PlatformVersion();
    const std::string reported =
        std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion);
    checks.Expect(reported == version->second,
                  "GetVersionExA gives the version the driver set: expected " + version->second +
                      ", got " + reported);
  }
  const Observed binding = Observe("GetBindingWindows", lib.Buffer("GetBindingWindows"), guarded);
  checks.Expect(binding.WrittenCount() == kBufferSize, "GetBindingWindows always writes 32 bytes");
  if (const auto expected = Arg(args, "windows_digest"))
    checks.Expect(binding.bytes == *expected,
                  "GetBindingWindows: expected " + Hex(*expected) + ", got " + Hex(binding.bytes));
}

void CheckProcessor(Checks& checks, const Library& lib, const GuardedBuffer& guarded) {
  // A host that restricted its thread finds it so restricted afterwards, although the export
  // ran its reading pinned to one processor.
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  ::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system);
  const DWORD_PTR highest = process == 0 ? 0 : DWORD_PTR{1} << (63 - __builtin_clzll(process));
  const DWORD_PTR before = ::SetThreadAffinityMask(::GetCurrentThread(), highest);
  const Observed restricted = Observe("GetBindingProcessor", lib.Buffer("GetBindingProcessor"), guarded);
  checks.Expect(ThreadAffinity() == highest,
                "GetBindingProcessor puts the thread's affinity back: " + std::to_string(ThreadAffinity()));
  if (before != 0) ::SetThreadAffinityMask(::GetCurrentThread(), before);
  checks.Expect(ThreadAffinity() == before, "the host's own affinity is back: " + std::to_string(ThreadAffinity()));

  const Observed free = Observe("GetBindingProcessor", lib.Buffer("GetBindingProcessor"), guarded);
  checks.Expect(free.WrittenCount() == kBufferSize, "GetBindingProcessor writes 32 bytes on real hardware");
  checks.Expect(free.bytes == restricted.bytes,
                "GetBindingProcessor gives the same value wherever the thread was allowed to run");
}

void CheckVideo(Checks& checks, const Library& lib, const GuardedBuffer& guarded,
                const std::map<std::string, std::string>& args) {
  const auto platform = PlatformDisplayDeviceId();
  if (const auto expected = Arg(args, "video_id"))
    checks.Expect(platform == *expected, "EnumDisplayDevicesA device 0 has the expected DeviceID: expected " +
                                             Hex(*expected) + ", got " + Hex(platform));
  const Observed binding = Observe("GetBindingVideo", lib.Buffer("GetBindingVideo"), guarded);
  if (const auto expected = Arg(args, "video_digest"))
    checks.Expect(binding.WrittenCount() == kBufferSize && binding.bytes == *expected,
                  "GetBindingVideo: expected " + Hex(*expected) + ", got " + Hex(binding.bytes));
}

// Wine reports no drive serial (SMART requests fail, the descriptor's serial offset is 0, no
// Scsi port opens), so there the export must leave the buffer as it was.
void CheckHardDrive(Checks& checks, const Library& lib, const GuardedBuffer& guarded,
                    const std::map<std::string, std::string>& args) {
  const auto found = args.find("hard_drive");
  if (found == args.end() || found->second != "untouched") return;
  const Observed binding = Observe("GetBindingHardDrive", lib.Buffer("GetBindingHardDrive"), guarded);
  checks.Expect(binding.WrittenCount() == 0, "GetBindingHardDrive finds no serial and writes nothing (wrote " +
                                                 std::to_string(binding.WrittenCount()) + ")");
}

// The board and firmware bindings against digests the driver computed from the firmware strings
// it gave Wine and the texts Wine adds of its own.
void CheckWmi(Checks& checks, const Library& lib, const GuardedBuffer& guarded,
              const std::map<std::string, std::string>& args) {
  for (const auto& [name, key] : {std::pair{"GetBindingMotherBoard", "board_digest"}, std::pair{"GetBindingBios", "bios_digest"}}) {
    const auto expected = Arg(args, key);
    if (!expected) continue;
    const Observed binding = Observe(name, lib.Buffer(name), guarded);
    checks.Expect(binding.WrittenCount() == kBufferSize && binding.bytes == *expected,
                  std::string(name) + ": expected " + Hex(*expected) + ", got " + Hex(binding.bytes));
  }
}

// Run before anything in the process has initialised COM: the WMI bindings cannot make their
// locator and must leave the buffer as it was, and must not initialise COM themselves.
int CheckWithoutCom(Checks& checks, const Library& lib, const GuardedBuffer& guarded) {
  for (const char* name : {"GetBindingMotherBoard", "GetBindingBios"}) {
    const Observed seen = Observe(name, lib.Buffer(name), guarded);
    checks.Expect(seen.WrittenCount() == 0 && seen.frontKept,
                  std::string(name) + ": no COM on the thread, writes nothing (wrote " +
                      std::to_string(seen.WrittenCount()) + ")");
  }
  // Had the library entered an apartment for this thread, this would answer S_FALSE.
  const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  checks.Expect(hr == S_OK, "the library left COM uninitialised on the thread (CoInitializeEx: " +
                                std::to_string(static_cast<long>(hr)) + ")");
  if (SUCCEEDED(hr)) ::CoUninitialize();
  std::printf("%d check(s) failed\n", checks.failures());
  return checks.failures() == 0 ? 0 : 1;
}

void CheckVirtualMachine(Checks& checks, const Library& lib, const std::map<std::string, std::string>& args) {
  const unsigned int flag = lib.isVirtualMachine();
  checks.Expect(flag == 0 || flag == 0x80000000u, "IsVirtualMachine answers the mask or 0: " + std::to_string(flag));
  const auto found = args.find("hypervisor");
  if (found != args.end()) {
    const unsigned int expected = found->second == "1" ? 0x80000000u : 0u;
    checks.Expect(flag == expected, "IsVirtualMachine matches the host's hypervisor flag: expected " +
                                        std::to_string(expected) + ", got " + std::to_string(flag));
  }
}

// Every export's result, as one call on a plain buffer gives it, and the thread's last error
// right after that call (for the report only: the library promises nothing about it).
struct Results {
  std::map<std::string, std::vector<std::uint8_t>> buffers;
  unsigned int flag = 0;
  std::map<std::string, DWORD> lastErrors;
};

// Wine 8's WMI provider keeps its tables for all threads without a lock, and two queries at
// once fault inside it (measured: a read through a stale pointer in wbemprox's get_propval).
// Windows serves concurrent queries; here the two WMI bindings take turns with each other,
// still alongside every other export.
std::mutex g_wineWmiTurns;

// Wine 8's ws2_32 counts WSAStartup and WSACleanup with a plain read, add and write, not an
// atomic update: while other threads start and end their sessions, the count can fall to 0
// under an open session of ours, and gethostbyname then fails with WSANOTINITIALISED, so the
// export leaves its buffer untouched. Measured without our DLL too (77 of 5,000 sessions failed
// with other threads starting and ending theirs). Windows counts atomically; here
// GetDisplayLocalIpV4 takes turns with itself, still alongside every other export.
std::mutex g_wineSocketsTurns;

std::mutex* WineTurnsFor(const std::string& name) {
  if (name == "GetBindingMotherBoard" || name == "GetBindingBios") return &g_wineWmiTurns;
  if (name == "GetDisplayLocalIpV4") return &g_wineSocketsTurns;
  return nullptr;
}

Results CallAll(const Library& lib) {
  Results results;
  for (const auto& [name, call] : lib.buffers) {
    std::vector<std::uint8_t> buffer(kBufferSize, 0x00);
    std::mutex* turns = WineTurnsFor(name);
    if (turns != nullptr) turns->lock();
    ::SetLastError(0);
    call(buffer.data());
    results.lastErrors[name] = ::GetLastError();
    if (turns != nullptr) turns->unlock();
    results.buffers[name] = buffer;
  }
  ::SetLastError(0);
  results.flag = lib.isVirtualMachine();
  results.lastErrors["IsVirtualMachine"] = ::GetLastError();
  return results;
}

// What differs from the first round, export by export: both values and the thread's last error
// after this round's call. Empty when nothing differs.
std::string Differences(const Results& first, const Results& now) {
  std::string report;
  for (const auto& [name, bytes] : first.buffers) {
    const auto& seen = now.buffers.at(name);
    if (seen == bytes) continue;
    report += "\n  " + name + ": first " + Hex(bytes) + ", now " + Hex(seen) + ", last error " +
              std::to_string(now.lastErrors.at(name));
  }
  if (now.flag != first.flag)
    report += "\n  IsVirtualMachine: first " + std::to_string(first.flag) + ", now " + std::to_string(now.flag) +
              ", last error " + std::to_string(now.lastErrors.at("IsVirtualMachine"));
  return report;
}

// Counts the rounds that differ from the first and prints the first few in full, whichever
// thread saw them, so that a failing run names the export and the values.
class DifferenceLog {
 public:
  explicit DifferenceLog(const char* phase) : phase_(phase) {}

  void Check(const Results& first, const Results& now, long round) {
    const std::string report = Differences(first, now);
    if (report.empty()) return;
    const long seen = ++count_;
    if (seen > kPrinted) return;
    const std::lock_guard<std::mutex> printing(printing_);
    std::printf("%s: round %ld differs from the first round:%s\n", phase_, round, report.c_str());
    std::fflush(stdout);
  }
  [[nodiscard]] long count() const { return count_.load(); }

 private:
  static constexpr long kPrinted = 10;
  const char* phase_;
  std::atomic<long> count_{0};
  std::mutex printing_;
};

// COM as a host thread enters it. The board and BIOS exports need it on the calling thread.
class ComApartment {
 public:
  explicit ComApartment(DWORD model) : result_(::CoInitializeEx(nullptr, model)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  [[nodiscard]] bool entered() const { return SUCCEEDED(result_); }

 private:
  HRESULT result_;
};

void CheckNoThreadStarted(Checks& checks, const Library& lib, int threadsBeforeLoad) {
  static_cast<void>(CallAll(lib));
  const int threadsAfterCalls = CountThreads();
  checks.Expect(threadsAfterCalls == threadsBeforeLoad,
                "loading and calling start no thread: " + std::to_string(threadsBeforeLoad) +
                    " before load, " + std::to_string(threadsAfterCalls) + " after calls");
}

// Sixteen host threads at once, each in an apartment of its own kind (the multithreaded one on
// even threads, a single-threaded one on odd threads), all calling every export: each must get
// what one thread alone gets.
void CheckThreadsAtOnce(Checks& checks, const Library& lib) {
  const ComApartment com(COINIT_MULTITHREADED);
  checks.Expect(com.entered(), "the main thread enters the multithreaded apartment");
  const Results reference = CallAll(lib);

  constexpr int kThreads = 16;
  constexpr int kRoundsPerThread = 25;
  DifferenceLog differing("stress");
  std::atomic<int> withoutCom{0};
  std::atomic<int> waiting{kThreads};
  {
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
      workers.emplace_back([&, t] {
        const ComApartment apartment(t % 2 == 0 ? COINIT_MULTITHREADED : COINIT_APARTMENTTHREADED);
        if (!apartment.entered()) ++withoutCom;
        --waiting;
        while (waiting.load() > 0) std::this_thread::yield();
        for (int round = 0; round < kRoundsPerThread; ++round)
          differing.Check(reference, CallAll(lib), t * kRoundsPerThread + round);
      });
    for (auto& worker : workers) worker.join();
  }
  checks.Expect(withoutCom == 0, "every thread entered its apartment");
  checks.Expect(differing.count() == 0, std::to_string(kThreads) +
                                            " threads at once, MTA and STA, give the single-thread results (" +
                                            std::to_string(differing.count()) + " rounds differed)");
}

// --- Long runs ---------------------------------------------------------------------------------

// What a leak would grow. Wine 8 answers GetProcessHandleCount and PrivateUsage with 0
// (wine-notes.md), so handles are counted by value, heap blocks by walking every heap, and
// private memory by walking the address space.
struct Footprint {
  int handles = 0;
  std::uint64_t heapBytes = 0;
  std::uint64_t heapBlocks = 0;
  std::uint64_t privateBytes = 0;
};

void AddHeapInUse(HANDLE heap, Footprint& footprint) {
  if (!::HeapLock(heap)) return;
  PROCESS_HEAP_ENTRY entry{};
  while (::HeapWalk(heap, &entry)) {
    if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) == 0) continue;
    footprint.heapBytes += entry.cbData;
    ++footprint.heapBlocks;
  }
  ::HeapUnlock(heap);
}

std::uint64_t PrivateCommittedBytes() {
  std::uint64_t total = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (auto* at = static_cast<std::uint8_t*>(nullptr); ::VirtualQuery(at, &region, sizeof region) == sizeof region;
       at = static_cast<std::uint8_t*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
  }
  return total;
}

Footprint Measure() {
  std::array<HANDLE, 256> heaps{};
  const DWORD count = std::min<DWORD>(::GetProcessHeaps(heaps.size(), heaps.data()), heaps.size());
  Footprint footprint;
  for (DWORD i = 0; i < count; ++i) AddHeapInUse(heaps[i], footprint);
  footprint.privateBytes = PrivateCommittedBytes();
  footprint.handles = CountOpenHandles();
  return footprint;
}

std::string Growth(std::uint64_t before, std::uint64_t after) {
  return std::to_string(before) + " -> " + std::to_string(after);
}

// Calls each export `rounds` times and prints what one call costs, so that a slow export
// shows in the log.
void WarmUp(const Library& lib, long rounds) {
  LARGE_INTEGER frequency{};
  ::QueryPerformanceFrequency(&frequency);
  std::string costs;
  const auto timed = [&](const std::string& name, const auto& call) {
    LARGE_INTEGER start{}, end{};
    ::QueryPerformanceCounter(&start);
    for (long round = 0; round < rounds; ++round) call();
    ::QueryPerformanceCounter(&end);
    const double micros = 1e6 * static_cast<double>(end.QuadPart - start.QuadPart) /
                          static_cast<double>(frequency.QuadPart) / static_cast<double>(rounds);
    costs += " " + name + " " + std::to_string(static_cast<long>(micros));
  };
  for (const auto& [name, call] : lib.buffers) {
    std::array<unsigned char, kBufferSize> buffer{};
    timed(name, [&] { call(buffer.data()); });
  }
  timed("IsVirtualMachine", [&] { static_cast<void>(lib.isVirtualMachine()); });
  std::printf("soak: microseconds per call:%s\n", costs.c_str());
}

// A short run on this one thread, in the test command's every run: a leak of one object per
// call, a COM reference the library keeps included (Wine allocates each WMI result object and
// its property record on its heap), grows the heap by at least a block per call, which the
// long run alone would see only after minutes. The handles must stay where they were.
void CheckNoGrowthPerCall(Checks& checks, const Library& lib, long rounds) {
  constexpr long kWarmUpRounds = 100;
  for (long round = 0; round < kWarmUpRounds; ++round) static_cast<void>(CallAll(lib));
  const Footprint before = Measure();
  for (long round = 0; round < rounds; ++round) static_cast<void>(CallAll(lib));
  const Footprint after = Measure();
  std::printf("footprint: %ld rounds; handles %s, heap bytes %s in %s blocks\n", rounds,
              Growth(before.handles, after.handles).c_str(), Growth(before.heapBytes, after.heapBytes).c_str(),
              Growth(before.heapBlocks, after.heapBlocks).c_str());
  checks.Expect(after.handles == before.handles, "footprint: open handles unchanged");
  checks.Expect(after.heapBlocks < before.heapBlocks + static_cast<std::uint64_t>(rounds) / 10,
                "footprint: heap blocks grow by less than one per ten rounds");
}

// Waits for the workers to finish the run, printing every half minute how many rounds are done,
// so that a long run shows it is moving.
void AwaitRounds(const std::atomic<long>& done, long rounds, const std::atomic<long>& finished, long threads) {
  constexpr ULONGLONG kProgressEvery = 30000;  // ms
  const ULONGLONG started = ::GetTickCount64();
  ULONGLONG nextReport = started + kProgressEvery;
  while (finished.load() < threads) {
    ::Sleep(100);
    const ULONGLONG now = ::GetTickCount64();
    if (now < nextReport) continue;
    std::printf("soak: %ld of %ld rounds done after %llu s\n", done.load(), rounds,
                static_cast<unsigned long long>((now - started) / 1000));
    std::fflush(stdout);
    nextReport += kProgressEvery;
  }
}

// `rounds` calls of every export in this one process, after a warm-up that lets Wine fill its
// own caches: every round must give what the first round gave, the handles must stay exactly
// where they were, heap and private memory within a little of it (a leak of one small block per
// call would grow them by megabytes). A round that differs fails the run, however rare: calling
// it again to see whether it agrees then would hide a one-off fault of ours just as well as a
// platform's, so the log names the export, both values and the last error instead.
void Soak(Checks& checks, const Library& lib, long rounds) {
  constexpr long kWarmUpRounds = 1000;
  constexpr std::uint64_t kHeapSlack = 64 * 1024;
  constexpr std::uint64_t kPrivateSlack = 512 * 1024;
  const ComApartment com(COINIT_MULTITHREADED);
  const Results reference = CallAll(lib);
  WarmUp(lib, kWarmUpRounds);

  // The rounds are shared among eight threads in the multithreaded apartment, so that a long
  // run is bounded by Wine's server rather than by one thread's waits on it. The threads start,
  // warm up and stay alive around both measurements: a thread's own stack and handle are not
  // what a leak looks like.
  constexpr long kThreads = 8;
  DifferenceLog differing("soak");
  std::atomic<long> done{0};
  std::atomic<long> warm{0};
  std::atomic<long> finished{0};
  std::atomic<int> phase{0};  // 0: warm up, 1: run, 2: leave
  const auto awaitPhase = [&](int wanted) {
    while (phase.load() < wanted) ::Sleep(1);
  };
  std::vector<std::thread> workers;
  for (long t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      const ComApartment apartment(COINIT_MULTITHREADED);
      for (long round = 0; round < kWarmUpRounds / kThreads; ++round) static_cast<void>(CallAll(lib));
      ++warm;
      awaitPhase(1);
      for (long round = t; round < rounds; round += kThreads) {
        differing.Check(reference, CallAll(lib), round);
        ++done;
      }
      ++finished;
      awaitPhase(2);
    });
  while (warm.load() < kThreads) ::Sleep(1);
  const Footprint before = Measure();
  const ULONGLONG started = ::GetTickCount64();
  phase = 1;
  AwaitRounds(done, rounds, finished, kThreads);
  const ULONGLONG elapsed = ::GetTickCount64() - started;
  const Footprint after = Measure();
  phase = 2;
  for (auto& worker : workers) worker.join();

  std::printf("soak: %ld calls of each of the 12 exports in %llu ms; handles %s, heap bytes %s in %s "
              "blocks, private bytes %s\n",
              rounds, static_cast<unsigned long long>(elapsed), Growth(before.handles, after.handles).c_str(),
              Growth(before.heapBytes, after.heapBytes).c_str(), Growth(before.heapBlocks, after.heapBlocks).c_str(),
              Growth(before.privateBytes, after.privateBytes).c_str());
  checks.Expect(differing.count() == 0, "soak: every round gives the first round's results (" +
                                            std::to_string(differing.count()) + " differed)");
  checks.Expect(after.handles == before.handles, "soak: open handles unchanged");
  checks.Expect(after.heapBytes <= before.heapBytes + kHeapSlack, "soak: heap in use within 64 KiB of where it was");
  checks.Expect(after.privateBytes <= before.privateBytes + kPrivateSlack,
                "soak: private memory within 512 KiB of where it was");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: host_test.exe DLL_PATH [key=value ...] [stress] [soak=ROUNDS]\n");
    return 2;
  }
  std::map<std::string, std::string> args;
  bool stress = false;
  long soakRounds = 0;
  long footprintRounds = 0;
  bool withoutCom = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto eq = arg.find('=');
    if (arg == "stress")
      stress = true;
    else if (arg.rfind("soak=", 0) == 0)
      soakRounds = std::atol(arg.c_str() + 5);
    else if (arg.rfind("footprint=", 0) == 0)
      footprintRounds = std::atol(arg.c_str() + 10);
    else if (arg == "nocom")
      withoutCom = true;
    else if (eq != std::string::npos)
      args[arg.substr(0, eq)] = arg.substr(eq + 1);
  }

  Checks checks;
  // As a host must for the WMI bindings: the process's threads join the multithreaded apartment,
  // the stress test's workers included. In nocom mode no thread ever does.
  if (!withoutCom && FAILED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
    checks.Expect(false, "CoInitializeEx");
    return 1;
  }
  const int threadsBeforeLoad = CountThreads();
  std::wstring path;
  for (const char* c = argv[1]; *c != '\0'; ++c) path.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
  Library lib;
  lib.module = ::LoadLibraryW(path.c_str());
  checks.Expect(lib.module != nullptr, "LoadLibraryW " + std::string(argv[1]));
  if (lib.module == nullptr) return 1;

  const Image image = Inspect(lib.module);
  CheckImageFlags(checks, image);
  CheckImports(checks, image);
  CheckExportTable(checks, image);

  for (const ExportRow& row : kExports) {
    const FARPROC found = ::GetProcAddress(lib.module, row.name);
    if (found == nullptr) {
      checks.Expect(false, std::string("GetProcAddress ") + row.name);
      return 1;
    }
    // FARPROC is the generic export pointer type; the real signature is the documented one.
    if (row.kind == Kind::Flag)
      lib.isVirtualMachine = reinterpret_cast<FlagExport>(reinterpret_cast<void*>(found));
    else
      lib.buffers[row.name] = reinterpret_cast<BufferExport>(reinterpret_cast<void*>(found));
  }

  GuardedBuffer guarded;
  g_guarded = &guarded;
  ::AddVectoredExceptionHandler(1, ReportOverrun);
  if (withoutCom) return CheckWithoutCom(checks, lib, guarded);

  CheckBufferDiscipline(checks, lib, guarded);
  CheckNullBuffer(checks, lib);
  CheckUserName(checks, lib, guarded, args);
  CheckComputerName(checks, lib, guarded, args);
  CheckMacAddress(checks, lib, guarded, args);
  CheckLocalIpV4(checks, lib, guarded, args);
  CheckSocketsPairing(checks, lib);
  CheckWindows(checks, lib, guarded, args);
  CheckProcessor(checks, lib, guarded);
  CheckVideo(checks, lib, guarded, args);
  CheckHardDrive(checks, lib, guarded, args);
  CheckVirtualMachine(checks, lib, args);
  CheckWmi(checks, lib, guarded, args);
  if (stress) {
    CheckNoThreadStarted(checks, lib, threadsBeforeLoad);
    CheckThreadsAtOnce(checks, lib);
  }
  if (footprintRounds > 0) CheckNoGrowthPerCall(checks, lib, footprintRounds);
  if (soakRounds > 0) Soak(checks, lib, soakRounds);

  std::printf("%d check(s) failed\n", checks.failures());
  return checks.failures() == 0 ? 0 : 1;
}
