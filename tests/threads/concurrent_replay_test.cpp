// Many threads at once over one loaded snapshot: the exports share nothing of their own, so every
// thread must see the single-threaded results. Under the `native-tsan` preset ThreadSanitizer
// also reports any data race on the way (in the emulated platform, the sources, the digest's
// one-time choice of its compression, the delivery rules).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "export_calls.h"
#include "platform/emulated/emulated_platform.h"
#include "replay.h"
#include "snapshot_json.h"

namespace orv::probe {
namespace {

namespace fs = std::filesystem;

constexpr int kThreads = 16;
constexpr int kRounds = 20;

std::vector<Snapshot> FixtureSnapshots() {
  std::vector<Snapshot> snapshots;
  for (const auto& entry : fs::directory_iterator(fs::path(ORV_TEST_DATA_DIR) / "fixtures" / "replay")) {
    const std::string file = entry.path().filename().string();
    if (file.find(".expected.") != std::string::npos) continue;
    SnapshotLoadResult loaded = LoadSnapshotFile(entry.path().string());
    if (loaded.snapshot) snapshots.push_back(std::move(*loaded.snapshot));
  }
  return snapshots;
}

// Every thread starts at once, so the calls overlap rather than run one after another.
template <class Work>
int CountDiffering(Work work) {
  std::atomic<int> waiting{kThreads};
  std::atomic<int> differing{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      --waiting;
      while (waiting.load() > 0) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) differing += work(t);
    });
  }
  for (auto& thread : threads) thread.join();
  return differing.load();
}

TEST(ConcurrentReplay, ThreadsReplayingOneSnapshotSeeTheSingleThreadedResults) {
  const std::vector<Snapshot> snapshots = FixtureSnapshots();
  ASSERT_FALSE(snapshots.empty());
  std::vector<std::string> expected;
  for (const Snapshot& s : snapshots) expected.push_back(FormatResultsJson(ReplaySnapshot(s)));

  const int differing = CountDiffering([&](int t) {
    const std::size_t which = static_cast<std::size_t>(t) % snapshots.size();
    return FormatResultsJson(ReplaySnapshot(snapshots[which])) == expected[which] ? 0 : 1;
  });
  EXPECT_EQ(differing, 0);
}

// One platform object shared by every thread, as the DLL's callers share its code: each thread
// calls every export in its own order.
TEST(ConcurrentReplay, ThreadsSharingOnePlatformSeeTheSingleThreadedBytes) {
  const std::vector<Snapshot> snapshots = FixtureSnapshots();
  ASSERT_FALSE(snapshots.empty());
  const EmulatedPlatform emulated(snapshots.front());
  const Platform platform = emulated.view();
  const auto calls = ExportCalls();

  using Result = std::array<std::uint8_t, 32>;
  const auto callOnce = [&](const ExportCall& call) {
    Result buffer{};
    if (call.withBuffer != nullptr) {
      call.withBuffer(platform, buffer.data());
    } else {
      const std::uint32_t flag = call.flag(platform);
      for (int i = 0; i < 4; ++i) buffer[i] = static_cast<std::uint8_t>(flag >> (8 * i));
    }
    return buffer;
  };
  std::vector<Result> expected;
  for (const ExportCall& call : calls) expected.push_back(callOnce(call));

  const int differing = CountDiffering([&](int t) {
    int wrong = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const std::size_t which = (i + static_cast<std::size_t>(t)) % calls.size();
      if (callOnce(calls[which]) != expected[which]) ++wrong;
    }
    return wrong;
  });
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace orv::probe
