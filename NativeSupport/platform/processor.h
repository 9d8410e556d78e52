#pragma once
// The processor's CPUID instruction.

#include "cpuid_registers.h"

namespace orv {

class Processor {
 public:
  virtual ~Processor() = default;

  // Runs CPUID with regs.eax as the leaf and regs.ecx as the sub-leaf; overwrites all four.
  virtual void ExecuteCpuid(CpuidRegisters& regs) const = 0;
};

}  // namespace orv
