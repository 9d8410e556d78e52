// The benchmark suite: the digest beside OpenSSL, and every export's portable call over the
// emulated platform of one snapshot.
//
// Usage: orv_benchmarks [--snapshot=FILE] [Google Benchmark options]
// By default each benchmark runs 9 times for 0.2 s, the repetitions of all of them shuffled
// together so that a slow spell of a shared machine does not fall on one side of a comparison,
// and only the mean, median and spread are shown.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "export_calls_benchmark.h"
#include "snapshot_json.h"
#include "speed_ratio_reporter.h"

namespace {

constexpr std::string_view kSnapshotOption = "--snapshot=";

bool GivesOption(const std::vector<char*>& args, std::string_view option) {
  for (const char* arg : args) {
    if (std::string_view(arg).starts_with(option)) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string snapshotPath = ORV_BENCHMARK_SNAPSHOT;
  std::vector<char*> args{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.starts_with(kSnapshotOption)) {
      snapshotPath = std::string(arg.substr(kSnapshotOption.size()));
    } else {
      args.push_back(argv[i]);
    }
  }
  static char repetitions[] = "--benchmark_repetitions=9";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  static char minTime[] = "--benchmark_min_time=0.2";
  if (!GivesOption(args, "--benchmark_min_time")) args.push_back(minTime);
  if (!GivesOption(args, "--benchmark_repetitions")) {
    args.push_back(repetitions);
    if (!GivesOption(args, "--benchmark_enable_random_interleaving")) args.push_back(interleave);
    if (!GivesOption(args, "--benchmark_report_aggregates_only")) args.push_back(aggregatesOnly);
  }

  const orv::SnapshotLoadResult loaded = orv::LoadSnapshotFile(snapshotPath);
  if (!loaded.snapshot) {
    std::fprintf(stderr, "%s\n", loaded.error.c_str());
    return 1;
  }
  const orv::EmulatedPlatform platform(*loaded.snapshot);
  orv::bench::RegisterExportCallBenchmarks(platform);

  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
  orv::bench::SpeedRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
