// Running out of memory inside an export of the replay DLL, under Wine: the replay boundary's
// objects are linked in, operator new (support/failing_allocator.h) fails on demand, and a host
// that handles the
// structured exception as __try/__except does (guarded_call.h) sees what it sees with the
// production DLL: STATUS_NO_MEMORY, the caller's buffer unwritten, and the library still working
// afterwards, with the machine it had.
//
// usage: replay_oom_test.exe SNAPSHOT  (exit status 0 when every check holds)

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#define ORV_NATIVE_SUPPORT_API extern "C"
#include "OrvNativeSupportReplay.h"
#include "guarded_call.h"
#include "support/failing_allocator.h"

namespace {

struct AllocatingExport {
  const char* name;
  orv::wintest::GuardedBufferExport call;
};

// Exports whose replay allocates: the emulated drives keep their open devices in a map, the
// WMI and Windows texts are gathered into allocated bytes.
constexpr AllocatingExport kExports[] = {
    {"GetBindingBios", GetBindingBios},
    {"GetBindingHardDrive", GetBindingHardDrive},
    {"GetBindingWindows", GetBindingWindows},
};

constexpr unsigned char kPrefill = 0xC3;

bool AllPrefill(const unsigned char* buffer) {
  for (int i = 0; i < 32; ++i) {
    if (buffer[i] != kPrefill) return false;
  }
  return true;
}

int failures = 0;

void Expect(bool condition, const char* name, const char* what) {
  std::printf("%s %s: %s\n", condition ? "ok  " : "FAIL", name, what);
  if (!condition) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: replay_oom_test.exe SNAPSHOT\n");
    return 2;
  }
  char message[512];
  if (OrvReplayLoadSnapshot(argv[1], message, sizeof message) != 0) {
    std::fprintf(stderr, "replay_oom_test: %s\n", message);
    return 2;
  }
  for (const AllocatingExport& e : kExports) {
    unsigned char value[32];
    std::memset(value, kPrefill, sizeof value);
    if (!orv::wintest::CallHandlingOutOfMemory(e.call, value)) {
      Expect(false, e.name, "the export raised without an allocation failing");
      continue;
    }
    unsigned char buffer[32];
    std::memset(buffer, kPrefill, sizeof buffer);
    orv::test::FailAllocationAt(1);
    const bool returned = orv::wintest::CallHandlingOutOfMemory(e.call, buffer);
    orv::test::DisarmFailingAllocator();
    Expect(orv::test::AllocationFailureInjected() && !returned, e.name, "out of memory raises STATUS_NO_MEMORY");
    Expect(AllPrefill(buffer), e.name, "the buffer is unwritten");
    std::memset(buffer, kPrefill, sizeof buffer);
    Expect(orv::wintest::CallHandlingOutOfMemory(e.call, buffer) && std::memcmp(buffer, value, sizeof value) == 0,
           e.name, "the next call gives the machine's value again");
  }
  return failures == 0 ? 0 : 1;
}
