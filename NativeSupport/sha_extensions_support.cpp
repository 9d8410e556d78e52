#include "sha_extensions_support.h"

#include "execute_cpuid.h"

namespace orv {
namespace {

constexpr std::uint32_t kSsse3Bit = 1u << 9;        // leaf 1, ecx
constexpr std::uint32_t kSse41Bit = 1u << 19;       // leaf 1, ecx
constexpr std::uint32_t kShaBit = 1u << 29;         // leaf 7 sub-leaf 0, ebx
constexpr std::uint32_t kStructuredFeatureLeaf = 7;

CpuidRegisters Ask(std::uint32_t leaf) noexcept {
  CpuidRegisters regs{.eax = leaf, .ebx = 0, .ecx = 0, .edx = 0};
  ExecuteCpuid(regs);
  return regs;
}

}  // namespace

bool ProcessorHasShaExtensions() noexcept {
  // Leaf 7 answers garbage (the highest leaf's values) on a processor that does not have it.
  if (Ask(0).eax < kStructuredFeatureLeaf) return false;
  const std::uint32_t leaf1Ecx = Ask(1).ecx;
  if ((leaf1Ecx & kSsse3Bit) == 0 || (leaf1Ecx & kSse41Bit) == 0) return false;
  return (Ask(kStructuredFeatureLeaf).ebx & kShaBit) != 0;
}

}  // namespace orv
