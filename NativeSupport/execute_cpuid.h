#pragma once

#include "cpuid_registers.h"

namespace orv {

// The one place that executes the CPUID instruction: leaf from regs.eax, sub-leaf from regs.ecx,
// then all four registers overwritten with the processor's answer.
void ExecuteCpuid(CpuidRegisters& regs) noexcept;

}  // namespace orv
