// The processor text from CPUID answers, through the reading and the building step together:
// the answers are register dumps, the texts are written out by hand from them, so a wrong
// byte order, a signed comparison of a maximum leaf, a printed zero or a missed zero byte in a
// text each break a row.

#include <gtest/gtest.h>

#include <string>

#include "sources/processor/processor_identity.h"
#include "support/cpuid_table.h"

namespace orv {
namespace {

using test::CpuidLeaf;
using test::CpuidTable;
using test::FakeProcessor;
using test::Leaves;

// GenuineIntel: ebx "Genu", edx "ineI", ecx "ntel".
constexpr CpuidRegisters Intel(std::uint32_t maxBasicLeaf) { return {maxBasicLeaf, 0x756E6547, 0x6C65746E, 0x49656E69}; }
// AuthenticAMD: ebx "Auth", edx "enti", ecx "cAMD".
constexpr CpuidRegisters Amd(std::uint32_t maxBasicLeaf) { return {maxBasicLeaf, 0x68747541, 0x444D4163, 0x69746E65}; }
constexpr CpuidRegisters MaxExtended(std::uint32_t leaf) { return {leaf, 0, 0, 0}; }
constexpr CpuidRegisters L2(std::uint32_t ecx) { return {0, 0, ecx, 0}; }

// Stepping 10, model 14, family 6, extended model 9; line size field 8 (64 bytes).
constexpr CpuidRegisters kCoffeeLakeVersion{0x000906EA, 0x00100800, 0x7FFAFBFF, 0xBFEBFBFF};
constexpr const char* kCoffeeLakeBrand = "Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz";

CpuidTable CoffeeLake(std::uint32_t maxBasicLeaf, std::uint32_t maxExtendedLeaf, std::uint32_t l2Ecx = 0x01006040) {
  return Leaves({{0x00000000, Intel(maxBasicLeaf)},
                 {0x00000001, kCoffeeLakeVersion},
                 {0x80000000, MaxExtended(maxExtendedLeaf)},
                 {0x80000006, L2(l2Ecx)}},
                kCoffeeLakeBrand);
}

struct TextCase {
  const char* name;
  CpuidTable leaves;
  std::string text;
};

const std::string kFull = "GenuineIntel146964Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz646256K";
const std::string kBrand48 = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKL";

std::vector<TextCase> TextCases() {
  return {
      // Vendor, leaf-1 piece 146964 (type, extended family, brand index 0 and left out, no
      // stepping), brand, cache piece 646256K.
      {"SpecifiedExample", CoffeeLake(0x16, 0x80000008), kFull},
      {"MaxBasicLeafZeroSkipsLeafOne", CoffeeLake(0, 0x80000008),
       "GenuineIntelIntel(R) Core(TM) i7-8700K CPU @ 3.70GHz646256K"},
      {"MaxBasicLeafOne", CoffeeLake(1, 0x80000008), kFull},
      // Unsigned: a maximum with the top bit set is large, not negative.
      {"MaxBasicLeafTopBitSet", CoffeeLake(0x80000001, 0x80000008), kFull},
      {"MaxExtendedLeaf80000004BrandWithoutCache", CoffeeLake(0x16, 0x80000004),
       "GenuineIntel146964Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz"},
      {"MaxExtendedLeaf80000005BrandWithoutCache", CoffeeLake(0x16, 0x80000005),
       "GenuineIntel146964Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz"},
      {"MaxExtendedLeaf80000006", CoffeeLake(0x16, 0x80000006), kFull},
      {"MaxExtendedLeaf80000003NeitherPiece", CoffeeLake(0x16, 0x80000003), "GenuineIntel146964"},
      {"MaxExtendedLeafZeroNeitherPiece", CoffeeLake(0x16, 0), "GenuineIntel146964"},
      // Below 0x80000000 compared unsigned; as signed numbers these would exceed 0x80000004.
      {"MaxExtendedLeaf7FFFFFFFNeitherPiece", CoffeeLake(0x16, 0x7FFFFFFF), "GenuineIntel146964"},
      {"MaxExtendedLeafAllOnes", CoffeeLake(0x16, 0xFFFFFFFF), kFull},
      {"CacheZeroStillAppended", CoffeeLake(0x16, 0x80000008, 0), "GenuineIntel146964Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz000K"},
      // The two kinds of core of one hybrid processor: 64-byte lines, codes 7 and 8, 1280 and 2048 KB.
      {"PerformanceCoreCache", CoffeeLake(0x16, 0x80000008, 0x05007040),
       "GenuineIntel146964Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz6471280K"},
      {"EfficiencyCoreCache", CoffeeLake(0x16, 0x80000008, 0x08008040),
       "GenuineIntel146964Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz6482048K"},
      // Only the stepping, bits 31-28, the APIC id and logical count, and the feature flags differ.
      {"OtherSteppingApicIdAndFlags",
       Leaves({{0x00000000, Intel(0x16)},
               {0x00000001, {0xF00906ED, 0x0A100800, 0x00000000, 0x00000000}},
               {0x80000000, MaxExtended(0x80000008)},
               {0x80000006, L2(0x01006040)}},
              kCoffeeLakeBrand),
       kFull},
      {"VendorZeroInSecondRegister",
       Leaves({{0x00000000, {0x16, 0x756E6547, 0x6C65746E, 0x00000069}},
               {0x00000001, kCoffeeLakeVersion},
               {0x80000000, MaxExtended(0x80000000)}}),
       "Genui146964"},
      {"VendorEmpty",
       Leaves({{0x00000000, {0x16, 0, 0x6C65746E, 0x49656E69}},
               {0x00000001, kCoffeeLakeVersion},
               {0x80000000, MaxExtended(0x80000000)}}),
       "146964"},
      {"BrandLeadingSpacesKept",
       Leaves({{0x00000000, Intel(2)}, {0x80000000, MaxExtended(0x80000004)}},
              "              Intel(R) Xeon(TM) CPU 2.80GHz"),
       "GenuineIntel              Intel(R) Xeon(TM) CPU 2.80GHz"},
      {"BrandEndsAtItsFirstZero",
       Leaves({{0x00000000, Intel(0)}, {0x80000000, MaxExtended(0x80000004)}},
              std::string_view("AMD Athlon\0 junk after the zero", 31)),
       "GenuineIntelAMD Athlon"},
      {"BrandOfFull48Bytes", Leaves({{0x00000000, Intel(0)}, {0x80000000, MaxExtended(0x80000004)}}, kBrand48),
       "GenuineIntel" + kBrand48},
      // Every number at its greatest: 15 15 3 15 255 255 2040, cache 255 15 65535. With a full
      // vendor and brand that is the longest text there is, 88 bytes.
      {"LongestText",
       Leaves({{0x00000000, Intel(0xFFFFFFFF)},
               {0x00000001, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
               {0x80000000, MaxExtended(0xFFFFFFFF)},
               {0x80000006, L2(0xFFFFFFFF)}},
              kBrand48),
       "GenuineIntel15153152552552040" + kBrand48 + "2551565535K"},
      // Family 15 with extended family 10 and extended model 2, printed apart, never summed.
      {"AmdZen3",
       Leaves({{0x00000000, Amd(0x10)},
               {0x00000001, {0x00A20F10, 0x00100800, 0x7ED8320B, 0x178BFBFF}},
               {0x80000000, MaxExtended(0x80000023)},
               {0x80000006, L2(0x02006140)}},
              "AMD Ryzen 9 5950X 16-Core Processor            "),
       "AuthenticAMD11521064AMD Ryzen 9 5950X 16-Core Processor            646512K"},
      {"NothingAnswers", CpuidTable{}, ""},
  };
}

class ProcessorTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ProcessorTextTest, MatchesTheRegisters) {
  FakeProcessor processor;
  processor.leaves = GetParam().leaves;
  ProcessorText text;
  text.Append(std::uint8_t{'x'});  // left over from before: the collection empties the text
  CollectProcessorIdentity(processor, text);
  const auto bytes = text.view();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Registers, ProcessorTextTest, testing::ValuesIn(TextCases()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ProcessorTextTest, LongestTextFillsTheBoundExactly) {
  for (const TextCase& row : TextCases()) {
    if (std::string(row.name) == "LongestText") {
      EXPECT_EQ(row.text.size(), kProcessorTextCapacity);
    }
  }
}

}  // namespace
}  // namespace orv
