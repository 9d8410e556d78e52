// What each export costs a host beyond the Win32 calls its source must make. The DLL is loaded
// by path and each export found with GetProcAddress, as a host does; batches of export calls and
// batches of the bare calls alternate in one process, so that both meet the same caches, the
// same Wine server and the same load on the machine, and the median ratio is printed per export.
//
// Usage: export_cost.exe DLL_PATH [ROUNDS]      (default 401 rounds of about 0.5 ms per side)

#include <objbase.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "bare_calls.h"
#include "platform/win32/win32.h"

namespace {

using orv::winbench::BareCalls;
using BufferExport = void(__stdcall*)(unsigned char*);
using FlagExport = unsigned int(__stdcall*)();

constexpr std::array<const char*, 12> kExportNames = {
    "GetBindingBios",     "GetBindingHardDrive",    "GetBindingMacAddress", "GetBindingMotherBoard",
    "GetBindingProcessor", "GetBindingUserName",    "GetBindingVideo",      "GetBindingWindows",
    "GetDisplayComputerName", "GetDisplayLocalIpV4", "GetDisplayUserName",  "IsVirtualMachine",
};

double Now() {
  static const double ticksPerSecond = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / ticksPerSecond;
}

// One export as a host calls it, on a buffer it owns.
struct HostCall {
  FARPROC export_;
  bool flag;
  void operator()() const {
    if (flag) {
      volatile unsigned int sink = reinterpret_cast<FlagExport>(reinterpret_cast<void*>(export_))();
      static_cast<void>(sink);
    } else {
      unsigned char buffer[32] = {};
      reinterpret_cast<BufferExport>(reinterpret_cast<void*>(export_))(buffer);
    }
  }
};

template <class Call>
double SecondsPerCall(const Call& call, int count) {
  const double start = Now();
  for (int i = 0; i < count; ++i) call();
  return (Now() - start) / count;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Cost {
  double exportSeconds;  // median time of one export call
  double bareSeconds;    // median time of its bare calls
  double ratio;          // median over the rounds of the two batches' ratio
};

// A batch of export calls lasts about half a millisecond. Each round times one batch of each,
// back to back, and the ratio is taken within the round: on a shared machine the load changes
// from one moment to the next, and two batches a millisecond apart meet the same load. The two
// sides take turns going first, so that neither always meets the other's leftovers.
Cost Measure(const HostCall& host, BareCalls bare, int rounds) {
  for (int i = 0; i < 50; ++i) {
    host();
    bare();
  }
  const double once = SecondsPerCall(host, 20);
  const int batch = std::clamp(static_cast<int>(0.0005 / std::max(once, 1e-9)), 1, 100000);
  std::vector<double> exported;
  std::vector<double> bareTimes;
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) {
    double e = 0;
    double b = 0;
    if (round % 2 == 0) {
      e = SecondsPerCall(host, batch);
      b = SecondsPerCall(bare, batch);
    } else {
      b = SecondsPerCall(bare, batch);
      e = SecondsPerCall(host, batch);
    }
    exported.push_back(e);
    bareTimes.push_back(b);
    ratios.push_back(e / b);
  }
  return {Median(exported), Median(bareTimes), Median(ratios)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: export_cost.exe DLL_PATH [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 401;
  const HMODULE dll = ::LoadLibraryA(argv[1]);
  if (dll == nullptr) {
    std::fprintf(stderr, "cannot load %s: %lu\n", argv[1], ::GetLastError());
    return 1;
  }
  // The WMI exports need COM on the calling thread, as a host must set it up.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);

  std::printf("%-24s %12s %12s %8s\n", "export", "export ns", "bare ns", "ratio");
  for (const char* name : kExportNames) {
    const FARPROC found = ::GetProcAddress(dll, name);
    if (found == nullptr) {
      std::printf("%-24s not exported\n", name);
      continue;
    }
    const HostCall host{found, name == std::string_view("IsVirtualMachine")};
    const BareCalls bare = orv::winbench::BareCallsOf(name);
    if (bare == nullptr) {
      std::printf("%-24s %12.0f %12s %8s  (source not built)\n", name, 1e9 * SecondsPerCall(host, 1000), "-", "-");
      continue;
    }
    const Cost cost = Measure(host, bare, rounds);
    std::printf("%-24s %12.0f %12.0f %7.3fx\n", name, 1e9 * cost.exportSeconds, 1e9 * cost.bareSeconds, cost.ratio);
    std::fflush(stdout);
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  ::FreeLibrary(dll);
  return 0;
}
