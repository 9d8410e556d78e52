// A host that passes a null buffer gets nothing back, at once: no question reaches the
// platform, so nothing is gathered that could then be written through the null pointer.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "export_calls.h"
#include "support/hostile_platform.h"

namespace orv {
namespace {

// Bytes that would make every question succeed with something to gather, were one asked.
constexpr std::array<std::uint8_t, 64> kGenerousAnswers = [] {
  std::array<std::uint8_t, 64> bytes{};
  for (auto& b : bytes) b = 0x41;
  return bytes;
}();

TEST(NullBuffer, EveryBufferExportReturnsWithoutAskingThePlatform) {
  for (const ExportCall& call : ExportCalls()) {
    if (call.withBuffer == nullptr) continue;
    SCOPED_TRACE(std::string(call.name));
    const test::HostilePlatform platform(kGenerousAnswers);
    call.withBuffer(platform.view(), nullptr);
    EXPECT_EQ(platform.questions(), 0);
  }
}

}  // namespace
}  // namespace orv
