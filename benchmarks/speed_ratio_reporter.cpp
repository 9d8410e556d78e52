#include "speed_ratio_reporter.h"

#include <cstdio>

namespace orv::bench {

void SpeedRatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // A single run without repetitions stands for its own median.
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    if ((median || single) && run.error_message.empty()) {
      medians_[run.run_name.function_name][run.run_name.args] = run.GetAdjustedCPUTime();
    }
  }
}

void SpeedRatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  const auto ours = medians_.find("Digest/Binding");
  const auto openssl = medians_.find("Digest/OpenSSL");
  if (ours == medians_.end() || openssl == medians_.end()) return;
  std::printf("\nbinding digest speed / OpenSSL SHA-256 speed (median CPU times)\n");
  for (const auto& [length, time] : ours->second) {
    const auto other = openssl->second.find(length);
    if (other == openssl->second.end() || time <= 0) continue;
    std::printf("  %8s bytes  %5.2fx\n", length.c_str(), other->second / time);
  }
  std::fflush(stdout);
}

}  // namespace orv::bench
