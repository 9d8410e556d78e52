#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace orv::bench {

// The console report, followed by the binding digest's speed over OpenSSL's at each length,
// from the median CPU time of the repetitions of each (above 1.0: ours is faster). CPU time,
// because on a shared machine wall time also counts the spells another process had the core.
class SpeedRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  // Median time per iteration, by family ("Digest/Binding") and argument ("16").
  std::map<std::string, std::map<std::string, double>> medians_;
};

}  // namespace orv::bench
