// Running out of memory inside an export. The exports are linked in from the same boundary
// objects the DLL is made of, and operator new (support/failing_allocator.h) fails on its k-th
// call once armed. Each
// failure ends its process, so the program runs itself as a child for every (export, k) and
// reads the child's exit status:
//
//   oom_test.exe                      parent: every buffer export, k = 1, 2, ... until a call
//                                     completes without reaching its k-th allocation
//   oom_test.exe child NAME K         one call of NAME whose K-th allocation fails
//   oom_test.exe survive NAME         a host that handles the exception and carries on: many
//                                     calls of NAME whose first allocation fails, each handled
//
// The documented behaviour: the export raises STATUS_NO_MEMORY (0xC0000017) as a
// non-continuable structured exception, after its own allocations are released, with the
// caller's buffer unwritten. MinGW g++ has no __try/__except, so the child sees the exception
// in its unhandled-exception filter, which only runs if no frame of the export (in particular
// not its noexcept boundary, which would call std::terminate) takes the exception on the way.
// The surviving host handles it instead as __try/__except does (guarded_call.h): every frame of
// the export is unwound and the host resumes after the call.

#include "platform/win32/win32.h"

#include <objbase.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <malloc.h>
#include <new>
#include <string>

#define ORV_NATIVE_SUPPORT_API extern "C"
#include "OrvNativeSupportX64.h"
#include "guarded_call.h"
#include "host_support.h"
#include "support/failing_allocator.h"

namespace {

using orv::wintest::GuardedBuffer;

// Exit statuses of a child: two verdicts, and one code per way of getting it wrong.
constexpr UINT kRaisedAsDocumented = 0x4F4F;
constexpr UINT kCompletedWithoutFailure = 0x434F;
constexpr UINT kWrongCode = 21;
constexpr UINT kContinuable = 22;
constexpr UINT kBufferWritten = 23;
constexpr UINT kAllocationsHeld = 24;
constexpr UINT kNotInjected = 25;
constexpr UINT kLeakedOnSuccess = 26;
constexpr UINT kBadArguments = 27;
constexpr UINT kExceptionHeld = 28;
constexpr UINT kMemoryGrew = 29;
constexpr UINT kNotRaised = 30;
constexpr UINT kWrongAfterwards = 31;
constexpr UINT kSurvived = 0x5355;

constexpr std::uint8_t kPrefill = 0xC3;

struct BufferExportRow {
  const char* name;
  void(__stdcall* call)(unsigned char*);
  bool allocates;  // a built source gathers into allocated bytes; the others allocate nothing at all
};

constexpr std::array<BufferExportRow, 11> kBufferExports = {{
    {"GetBindingBios", GetBindingBios, true},
    // Read into fixed buffers; the drive text is digested where it lies.
    {"GetBindingHardDrive", GetBindingHardDrive, false},
    // The adapter list, the values and their bytes, and the IPv4 text are all held in place.
    {"GetBindingMacAddress", GetBindingMacAddress, false},
    {"GetBindingMotherBoard", GetBindingMotherBoard, true},
    {"GetBindingProcessor", GetBindingProcessor, false},
    // The names are read and delivered in place, in their fixed 256-byte area.
    {"GetBindingUserName", GetBindingUserName, false},
    {"GetBindingVideo", GetBindingVideo, false},
    {"GetBindingWindows", GetBindingWindows, true},
    {"GetDisplayComputerName", GetDisplayComputerName, false},
    {"GetDisplayLocalIpV4", GetDisplayLocalIpV4, false},
    {"GetDisplayUserName", GetDisplayUserName, false},
}};

GuardedBuffer* g_buffer = nullptr;
long long g_liveBeforeCall = 0;

[[noreturn]] void Finish(UINT status, const char* why) {
  if (why != nullptr) {
    std::printf("child: %s\n", why);
    std::fflush(stdout);
  }
  // No ExitProcess: after an unhandled exception nothing more of the runtime should run.
  ::TerminateProcess(::GetCurrentProcess(), status);
  std::abort();
}

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* info) {
  orv::test::DisarmFailingAllocator();
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  if (record->ExceptionCode != 0xC0000017UL) {
    std::printf("child: exception code 0x%08lX\n", record->ExceptionCode);
    Finish(kWrongCode, nullptr);
  }
  if ((record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) == 0) Finish(kContinuable, "continuable");
  for (std::size_t i = 0; i < orv::wintest::kBufferSize; ++i)
    if (g_buffer->data()[i] != kPrefill) Finish(kBufferWritten, "buffer written");
  if (!g_buffer->FrontKept(kPrefill)) Finish(kBufferWritten, "bytes before the buffer written");
  if (!orv::test::AllocationFailureInjected()) Finish(kNotInjected, "raised without an allocation failing");
  if (orv::test::LiveAllocations() != g_liveBeforeCall) {
    std::printf("child: %lld allocation(s) still held\n", orv::test::LiveAllocations() - g_liveBeforeCall);
    Finish(kAllocationsHeld, nullptr);
  }
  Finish(kRaisedAsDocumented, nullptr);
}

const BufferExportRow* FindExport(const std::string& name) {
  for (const auto& candidate : kBufferExports)
    if (name == candidate.name) return &candidate;
  return nullptr;
}

int RunChild(const std::string& name, int failAt) {
  const BufferExportRow* row = FindExport(name);
  if (row == nullptr || failAt < 1) Finish(kBadArguments, "unknown export or k");

  GuardedBuffer buffer;
  g_buffer = &buffer;
  buffer.Fill(kPrefill);
  ::SetUnhandledExceptionFilter(OnUnhandled);

  g_liveBeforeCall = orv::test::LiveAllocations();
  orv::test::FailAllocationAt(failAt);
  row->call(buffer.data());
  orv::test::DisarmFailingAllocator();
  if (orv::test::AllocationFailureInjected()) Finish(kNotInjected, "allocation failed but the call returned");
  if (orv::test::LiveAllocations() != g_liveBeforeCall) Finish(kLeakedOnSuccess, "completed call kept allocations");
  Finish(kCompletedWithoutFailure, nullptr);
}

// Bytes of the C runtime's heap in use: what a held exception object or any other leak adds to.
std::size_t HeapInUse() {
  _HEAPINFO entry{};
  std::size_t used = 0;
  while (_heapwalk(&entry) == _HEAPOK)
    if (entry._useflag == _USEDENTRY) used += entry._size;
  return used;
}

// Many rounds, each failing the export's first allocation and handling STATUS_NO_MEMORY. A
// library that raised from inside its catch block would leave its std::bad_alloc held by the C++
// runtime in every round: still the current exception, and never freed.
int RunSurvivor(const std::string& name) {
  const BufferExportRow* row = FindExport(name);
  if (row == nullptr) Finish(kBadArguments, "unknown export");
  constexpr int kWarmUpRounds = 100;
  constexpr int kRounds = 5000;
  constexpr std::size_t kAllowedGrowth = 64 * 1024;  // a held exception costs over 100 bytes a round

  GuardedBuffer buffer;
  buffer.Fill(kPrefill);
  if (!orv::wintest::CallHandlingOutOfMemory(row->call, buffer.data())) Finish(kNotRaised, "raised unprovoked");
  const std::vector<std::uint8_t> expected = buffer.Bytes();

  std::size_t heapBefore = 0;
  for (int round = 0; round < kWarmUpRounds + kRounds; ++round) {
    if (round == kWarmUpRounds) heapBefore = HeapInUse();
    buffer.Fill(kPrefill);
    const long long liveBefore = orv::test::LiveAllocations();
    orv::test::FailAllocationAt(1);
    const bool returned = orv::wintest::CallHandlingOutOfMemory(row->call, buffer.data());
    orv::test::DisarmFailingAllocator();
    if (returned || !orv::test::AllocationFailureInjected()) Finish(kNotRaised, "the failing allocation did not raise STATUS_NO_MEMORY");
    if (std::current_exception() != nullptr) Finish(kExceptionHeld, "a C++ exception is still held after handling");
    if (!buffer.FrontKept(kPrefill)) Finish(kBufferWritten, "bytes before the buffer written");
    for (std::size_t i = 0; i < orv::wintest::kBufferSize; ++i)
      if (buffer.data()[i] != kPrefill) Finish(kBufferWritten, "buffer written");
    if (orv::test::LiveAllocations() != liveBefore) Finish(kAllocationsHeld, "allocations held after handling");
  }
  const std::size_t heapAfter = HeapInUse();
  if (heapAfter > heapBefore + kAllowedGrowth) {
    std::printf("child: the heap grew by %llu bytes over %d handled failures\n",
                static_cast<unsigned long long>(heapAfter - heapBefore), kRounds);
    Finish(kMemoryGrew, nullptr);
  }
  buffer.Fill(kPrefill);
  if (!orv::wintest::CallHandlingOutOfMemory(row->call, buffer.data()) || buffer.Bytes() != expected) {
    Finish(kWrongAfterwards, "a call after the handled failures did not give the usual bytes");
  }
  Finish(kSurvived, nullptr);
}

// Runs this program as a child with these arguments and returns its exit status.
DWORD RunSelf(const std::wstring& self, const std::string& arguments) {
  std::wstring command = L"\"" + self + L"\" ";
  for (char c : arguments) command.push_back(static_cast<wchar_t>(c));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(self.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    std::printf("FAIL CreateProcessW: %lu\n", ::GetLastError());
    std::exit(1);
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return status;
}

int RunParent() {
  std::array<wchar_t, MAX_PATH> path{};
  ::GetModuleFileNameW(nullptr, path.data(), path.size());
  const std::wstring self = path.data();

  orv::wintest::Checks checks;
  constexpr int kMaxAllocations = 64;  // far more than any of these calls makes
  for (const auto& row : kBufferExports) {
    int raised = 0;
    int failAt = 1;
    DWORD status = 0;
    for (; failAt <= kMaxAllocations; ++failAt) {
      status = RunSelf(self, "child " + std::string(row.name) + " " + std::to_string(failAt));
      if (status != kRaisedAsDocumented) break;
      ++raised;
    }
    const std::string name = row.name;
    checks.Expect(status == kCompletedWithoutFailure,
                  name + ": every failing allocation raised STATUS_NO_MEMORY with the buffer "
                         "untouched and nothing held (" + std::to_string(raised) +
                      " tried; stopped at k=" + std::to_string(failAt) + " with status " +
                      std::to_string(status) + ")");
    if (!row.allocates) {
      checks.Expect(raised == 0, name + ": allocates nothing (" + std::to_string(raised) + " allocation(s) made)");
      continue;
    }
    checks.Expect(raised > 0, name + ": allocates, so at least one failure was injected");
    const DWORD survived = RunSelf(self, "survive " + name);
    checks.Expect(survived == kSurvived, name + ": a host that handles STATUS_NO_MEMORY thousands of times and "
                                                "calls again keeps no exception and no memory (status " +
                                             std::to_string(survived) + ")");
  }
  std::printf("%d check(s) failed\n", checks.failures());
  return checks.failures() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The host's part for the WMI bindings, done before any counting: COM's own memory is not ours.
  if (argc > 1) static_cast<void>(::CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  if (argc == 4 && std::string(argv[1]) == "child") return RunChild(argv[2], std::atoi(argv[3]));
  if (argc == 3 && std::string(argv[1]) == "survive") return RunSurvivor(argv[2]);
  if (argc != 1) {
    std::fprintf(stderr, "usage: oom_test.exe\n");
    return 2;
  }
  return RunParent();
}
