#pragma once
// A processor of several logical processors, each answering CPUID from a table, with a thread
// that a scheduler places: it runs on `runningOn` while its affinity allows that, and is moved
// to the lowest allowed processor when a new affinity does not. Processors may answer a leaf
// differently (the two kinds of core of a hybrid processor), so a read that is not pinned shows
// up as a text that depends on where the thread happened to run.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/processor.h"

namespace orv::test {

using CpuidTable = std::map<std::uint32_t, CpuidRegisters>;

class FakeProcessor final : public Processor {
 public:
  // What every processor answers; a leaf that is not listed answers zeros.
  CpuidTable leaves;
  // Leaves that some processors answer otherwise: processor number -> leaf -> answer.
  std::map<unsigned, CpuidTable> differingLeaves;

  std::optional<AffinityMask> processAffinity = AffinityMask{0xFF};  // nullopt: cannot be read
  bool refuseThreadAffinity = false;
  mutable AffinityMask threadAffinity = 0xFF;
  mutable unsigned runningOn = 0;

  mutable std::vector<std::uint32_t> leavesAsked;
  mutable std::vector<unsigned> executedOn;  // the processor of each CPUID execution

  void ExecuteCpuid(CpuidRegisters& regs) const override {
    leavesAsked.push_back(regs.eax);
    executedOn.push_back(runningOn);
    regs = Answer(runningOn, regs.eax);
  }

  std::optional<AffinityMask> ReadProcessAffinity() const override { return processAffinity; }

  std::optional<AffinityMask> SetThreadAffinity(AffinityMask mask) const override {
    if (refuseThreadAffinity || mask == 0) return std::nullopt;
    const AffinityMask previous = threadAffinity;
    threadAffinity = mask;
    if ((mask >> runningOn & 1) == 0) runningOn = Lowest(mask);
    return previous;
  }

 private:
  CpuidRegisters Answer(unsigned processor, std::uint32_t leaf) const {
    if (const auto own = differingLeaves.find(processor); own != differingLeaves.end()) {
      if (const auto found = own->second.find(leaf); found != own->second.end()) return found->second;
    }
    const auto found = leaves.find(leaf);
    return found == leaves.end() ? CpuidRegisters{} : found->second;
  }

  static unsigned Lowest(AffinityMask mask) {
    unsigned n = 0;
    while ((mask >> n & 1) == 0) ++n;
    return n;
  }
};

}  // namespace orv::test
