// The reading step: which leaves it executes, with which sub-leaf, and on which logical
// processor. A processor with two kinds of core answers leaf 0x80000006 per kind (recorded dumps
// of one: ecx 05007040 on its 16 performance threads, 08008040 on its 8 efficiency cores); the
// text must not depend on where the thread happened to run, and the thread's own affinity must
// be as before once the reading is done.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "sources/processor/processor_identity.h"
#include "support/cpuid_table.h"

namespace orv {
namespace {

using test::CpuidTable;
using test::FakeProcessor;
using test::Leaves;
using ::testing::Each;
using ::testing::ElementsAre;

constexpr CpuidRegisters kVendor{0x20, 0x756E6547, 0x6C65746E, 0x49656E69};

CpuidTable Processor(std::uint32_t maxBasicLeaf, std::uint32_t maxExtendedLeaf) {
  return Leaves({{0x00000000, {maxBasicLeaf, kVendor.ebx, kVendor.ecx, kVendor.edx}},
                 {0x00000001, {0x000B0671, 0x00800800, 0, 0}},
                 {0x80000000, {maxExtendedLeaf, 0, 0, 0}},
                 {0x80000006, {0, 0, 0x05007040, 0}}},
                "13th Gen Intel(R) Core(TM) i9-13900K");
}

std::string Text(const FakeProcessor& processor) {
  ProcessorText text;
  CollectProcessorIdentity(processor, text);
  return std::string(text.view().begin(), text.view().end());
}

struct LeavesCase {
  const char* name;
  std::uint32_t maxBasicLeaf;
  std::uint32_t maxExtendedLeaf;
  std::vector<std::uint32_t> asked;
};

class ReadingLeavesTest : public testing::TestWithParam<LeavesCase> {};

TEST_P(ReadingLeavesTest, AsksOnlyTheLeavesTheMaximaAllow) {
  FakeProcessor processor;
  processor.leaves = Processor(GetParam().maxBasicLeaf, GetParam().maxExtendedLeaf);
  static_cast<void>(ReadProcessorFacts(processor));
  EXPECT_EQ(processor.leavesAsked, GetParam().asked);
}

INSTANTIATE_TEST_SUITE_P(
    Maxima, ReadingLeavesTest,
    testing::Values(LeavesCase{"All", 0x20, 0x80000008, {0, 1, 0x80000000, 0x80000002, 0x80000003, 0x80000004, 0x80000006}},
                    LeavesCase{"NoLeafOne", 0, 0x80000008, {0, 0x80000000, 0x80000002, 0x80000003, 0x80000004, 0x80000006}},
                    LeavesCase{"NoCacheLeaf", 1, 0x80000005, {0, 1, 0x80000000, 0x80000002, 0x80000003, 0x80000004}},
                    LeavesCase{"NoExtendedLeaves", 1, 0x7FFFFFFF, {0, 1, 0x80000000}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReadingLeavesTest, PassesSubLeafZero) {
  // A processor that answers only sub-leaf 0 of the vendor leaf: anything else reads as zeros.
  class SubLeafCheck final : public Processor {
   public:
    void ExecuteCpuid(CpuidRegisters& regs) const override {
      regs = regs.eax == 0 && regs.ecx == 0 ? kVendor : CpuidRegisters{};
      regs.eax = 0;
    }
    std::optional<AffinityMask> ReadProcessAffinity() const override { return std::nullopt; }
    std::optional<AffinityMask> SetThreadAffinity(AffinityMask) const override { return std::nullopt; }
  } processor;
  ProcessorText text;
  CollectProcessorIdentity(processor, text);
  EXPECT_EQ(std::string(text.view().begin(), text.view().end()), "GenuineIntel");
}

// A hybrid processor of 24 logical processors: 0 to 15 performance threads, 16 to 23
// efficiency cores.
FakeProcessor Hybrid(unsigned runningOn) {
  FakeProcessor p;
  p.leaves = Processor(0x20, 0x80000008);
  for (unsigned efficiency = 16; efficiency < 24; ++efficiency)
    p.differingLeaves[efficiency][0x80000006] = {0, 0, 0x08008040, 0};
  p.processAffinity = 0xFFFFFF;
  p.threadAffinity = 0xFFFFFF;
  p.runningOn = runningOn;
  return p;
}

const std::string kPerformanceText = "GenuineIntel761164" "13th Gen Intel(R) Core(TM) i9-13900K" "6471280K";
const std::string kEfficiencyText = "GenuineIntel761164" "13th Gen Intel(R) Core(TM) i9-13900K" "6482048K";

struct PinCase {
  const char* name;
  unsigned runningOn;
  std::optional<AffinityMask> processAffinity;
  AffinityMask threadAffinity;
  bool refuseThreadAffinity;
  std::string text;
  unsigned readOn;  // the processor every leaf was executed on
};

class HybridProcessorTest : public testing::TestWithParam<PinCase> {};

TEST_P(HybridProcessorTest, ReadsOnOneProcessorAndRestoresTheThread) {
  const PinCase& c = GetParam();
  FakeProcessor processor = Hybrid(c.runningOn);
  processor.processAffinity = c.processAffinity;
  processor.threadAffinity = c.threadAffinity;
  processor.refuseThreadAffinity = c.refuseThreadAffinity;
  EXPECT_EQ(Text(processor), c.text);
  EXPECT_THAT(processor.executedOn, Each(c.readOn));
  EXPECT_EQ(processor.threadAffinity, c.threadAffinity);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, HybridProcessorTest,
    testing::Values(
        PinCase{"OnFirstPerformanceThread", 0, 0xFFFFFF, 0xFFFFFF, false, kPerformanceText, 0},
        PinCase{"OnLastPerformanceThread", 15, 0xFFFFFF, 0xFFFFFF, false, kPerformanceText, 0},
        PinCase{"OnEfficiencyCore", 16, 0xFFFFFF, 0xFFFFFF, false, kPerformanceText, 0},
        PinCase{"OnLastEfficiencyCore", 23, 0xFFFFFF, 0xFFFFFF, false, kPerformanceText, 0},
        // The host restricted this thread to efficiency cores: the process's first processor
        // is still the one read, and the host's restriction is what the thread has afterwards.
        PinCase{"ThreadRestrictedByHost", 20, 0xFFFFFF, 0xF00000, false, kPerformanceText, 0},
        // The process may only run on efficiency cores: the lowest of those, every time.
        PinCase{"ProcessOnEfficiencyCoresOnly", 23, 0xFF0000, 0xFF0000, false, kEfficiencyText, 16},
        PinCase{"ProcessFromProcessorFive", 20, 0xFFFFE0, 0xFFFFE0, false, kPerformanceText, 5},
        // No pin possible: the reading runs where the thread is, and nothing is changed.
        PinCase{"PinRefused", 20, 0xFFFFFF, 0xFFFFFF, true, kEfficiencyText, 20},
        PinCase{"ProcessAffinityUnknown", 20, std::nullopt, 0xFFFFFF, false, kEfficiencyText, 20},
        PinCase{"ProcessAffinityEmpty", 20, AffinityMask{0}, 0xFFFFFF, false, kEfficiencyText, 20}),
    [](const auto& row) { return std::string(row.param.name); });

// The pin is for the reading only: once it ends the thread is free to go back where it was.
TEST(HybridProcessorTest, TheReadingStepItselfRestores) {
  FakeProcessor processor = Hybrid(20);
  processor.threadAffinity = 0xF00000;
  static_cast<void>(ReadProcessorFacts(processor));
  EXPECT_EQ(processor.threadAffinity, AffinityMask{0xF00000});
  EXPECT_EQ(processor.runningOn, 20u);
}

}  // namespace
}  // namespace orv
