#include "export_calls_benchmark.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "export_calls.h"

namespace orv::bench {

// Each export's portable call, as the probe replays it: the sources and delivery rules over the
// emulated platform. What this costs beyond the emulation is what the DLL adds to its Win32
// calls.
void RegisterExportCallBenchmarks(const EmulatedPlatform& platform) {
  for (const ExportCall& call : ExportCalls()) {
    const std::string name = "ExportCall/" + std::string(call.name);
    if (call.rule == DeliveryRule::Flag) {
      benchmark::RegisterBenchmark(name.c_str(), [&call, &platform](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(call.flag(platform.view()));
      });
    } else {
      benchmark::RegisterBenchmark(name.c_str(), [&call, &platform](benchmark::State& state) {
        std::array<std::uint8_t, 32> buffer{};
        for (auto _ : state) {
          call.withBuffer(platform.view(), buffer.data());
          benchmark::DoNotOptimize(buffer);
          benchmark::ClobberMemory();
        }
      });
    }
  }
}

}  // namespace orv::bench
