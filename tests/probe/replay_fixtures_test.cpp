// Each fixture snapshot in tests/fixtures/replay/ comes with the JSON the probe must print for
// it. The expected files were computed outside this code base (published SHA-256 of the gathered
// bytes, none of whose lengths leaves 55 modulo 64), so they check the sources, the emulation
// and the delivery rules together.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "replay.h"
#include "snapshot_json.h"

namespace orv::probe {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(ORV_TEST_DATA_DIR) / "fixtures" / "replay")) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = ".expected.json";
    if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0) {
      names.push_back(file.substr(0, file.size() - suffix.size()));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ReplayFixtureTest : public testing::TestWithParam<std::string> {};

TEST_P(ReplayFixtureTest, PrintsTheExpectedResults) {
  const fs::path dir = fs::path(ORV_TEST_DATA_DIR) / "fixtures" / "replay";
  const SnapshotLoadResult loaded = LoadSnapshotFile((dir / (GetParam() + ".json")).string());
  ASSERT_TRUE(loaded.snapshot) << loaded.error;
  EXPECT_EQ(FormatResultsJson(ReplaySnapshot(*loaded.snapshot)), ReadAll(dir / (GetParam() + ".expected.json")));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReplayFixtureTest, testing::ValuesIn(FixtureNames()), [](const auto& row) {
  std::string name = row.param;
  for (char& c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
  }
  return name;
});

}  // namespace
}  // namespace orv::probe
