#include "events/event_processor.h"

#include <array>

#include "events/event_values.h"

namespace orv::probe {
namespace {

constexpr std::uint32_t kFeatureLeaf = 1;
constexpr std::uint32_t kExtendedMaxLeaf = 0x80000000;
constexpr std::array<std::uint32_t, 3> kBrandLeaves = {0x80000002, 0x80000003, 0x80000004};
constexpr std::size_t kBrandChars = 48;  // with its terminating zero
constexpr std::uint32_t kSteppingMask = 0x0000000F;
constexpr std::uint32_t kModelMask = 0x000000F0;
constexpr std::uint32_t kHypervisorBit = 0x80000000;  // leaf 1, ecx bit 31
constexpr std::string_view kNewBrand = "Intel(R) Core(TM) i7-9700 CPU @ 3.00GHz";
constexpr std::string_view kOtherBrand = "AMD Ryzen 7 3700X 8-Core Processor";

std::string BrandText(const Snapshot& snapshot) {
  std::string text;
  for (const std::uint32_t leaf : kBrandLeaves) {
    const auto found = snapshot.cpuid.find(leaf);
    if (found == snapshot.cpuid.end()) return {};
    for (const std::uint32_t reg : {found->second.eax, found->second.ebx, found->second.ecx, found->second.edx}) {
      for (int shift = 0; shift < 32; shift += 8) text.push_back(static_cast<char>((reg >> shift) & 0xFF));
    }
  }
  return text.substr(0, text.find('\0'));
}

void WriteBrandText(Snapshot& snapshot, std::string_view brand) {
  std::string padded(brand);
  padded.resize(kBrandChars, '\0');
  std::size_t at = 0;
  for (const std::uint32_t leaf : kBrandLeaves) {
    CpuidRegisters& r = snapshot.cpuid[leaf];
    for (std::uint32_t* reg : {&r.eax, &r.ebx, &r.ecx, &r.edx}) {
      *reg = 0;
      for (int shift = 0; shift < 32; shift += 8) *reg |= std::uint32_t{static_cast<std::uint8_t>(padded[at++])} << shift;
    }
  }
}

bool HasBrandLeaves(const Snapshot& snapshot) {
  const auto max = snapshot.cpuid.find(kExtendedMaxLeaf);
  return max != snapshot.cpuid.end() && max->second.eax >= kBrandLeaves.back();
}

}  // namespace

// Another model: the model number in leaf 1 moves on, and the brand text, where the processor
// reports one, becomes the new model's.
EventOutcome ReplaceProcessor(Snapshot& snapshot, const std::optional<std::string>& brand) {
  if (brand && (brand->empty() || brand->size() >= kBrandChars)) return Refused("the brand text must be 1 to 47 characters");
  const auto leaf = snapshot.cpuid.find(kFeatureLeaf);
  if (leaf == snapshot.cpuid.end()) return Refused("the snapshot records no CPUID leaf 1, so no processor model");
  std::uint32_t& eax = leaf->second.eax;
  eax = (eax & ~kModelMask) | ((eax + 0x10) & kModelMask);
  std::string note = "model number moved on";
  if (HasBrandLeaves(snapshot)) {
    const std::string old = BrandText(snapshot);
    const std::string next = brand.value_or(std::string(old == kNewBrand ? kOtherBrand : kNewBrand));
    WriteBrandText(snapshot, next);
    note = "processor \"" + old + "\" -> \"" + next + "\"";
  } else if (brand) {
    return Refused("the processor reports no brand text (CPUID leaf 0x80000000 stops before 0x80000004)");
  }
  return Applied(note);
}

EventOutcome SteppingProcessor(Snapshot& snapshot, const std::optional<std::string>&) {
  const auto leaf = snapshot.cpuid.find(kFeatureLeaf);
  if (leaf == snapshot.cpuid.end()) return Refused("the snapshot records no CPUID leaf 1, so no stepping");
  std::uint32_t& eax = leaf->second.eax;
  eax = (eax & ~kSteppingMask) | ((eax + 1) & kSteppingMask);
  return Applied("stepping " + std::to_string(eax & kSteppingMask));
}

EventOutcome RunUnderHypervisor(Snapshot& snapshot, const std::optional<std::string>&) {
  const auto leaf = snapshot.cpuid.find(kFeatureLeaf);
  if (leaf == snapshot.cpuid.end()) return Refused("the snapshot records no CPUID leaf 1, which holds the hypervisor bit");
  if ((leaf->second.ecx & kHypervisorBit) != 0) return Refused("the processor reports a hypervisor already");
  leaf->second.ecx |= kHypervisorBit;
  return Applied("hypervisor bit set");
}

}  // namespace orv::probe
