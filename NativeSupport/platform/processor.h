#pragma once
// The processor's CPUID instruction, and the thread affinity that decides which logical
// processor executes it.

#include <cstdint>
#include <optional>

#include "cpuid_registers.h"

namespace orv {

// Logical processors of processor group 0, one bit each, processor 0 in bit 0.
using AffinityMask = std::uint64_t;

class Processor {
 public:
  virtual ~Processor() = default;

  // Runs CPUID with regs.eax as the leaf and regs.ecx as the sub-leaf; overwrites all four.
  virtual void ExecuteCpuid(CpuidRegisters& regs) const = 0;

  // The processors of group 0 this process may run on; nullopt when that cannot be told, or
  // when the machine has more than one processor group (a thread's affinity there may span
  // groups, and a mask of one group could not put it back as it was).
  [[nodiscard]] virtual std::optional<AffinityMask> ReadProcessAffinity() const = 0;

  // Restricts the calling thread to `mask` and returns the affinity it had before; nullopt
  // when the thread could not be restricted, in which case it keeps the affinity it had.
  // Never throws: putting a pin back happens in a destructor, also while unwinding.
  [[nodiscard]] virtual std::optional<AffinityMask> SetThreadAffinity(AffinityMask mask) const = 0;
};

}  // namespace orv
