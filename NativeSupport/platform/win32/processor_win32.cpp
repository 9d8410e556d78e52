#include "platform/win32/processor_win32.h"

#include "execute_cpuid.h"

namespace orv::win32 {

void Win32Processor::ExecuteCpuid(CpuidRegisters& regs) const { orv::ExecuteCpuid(regs); }

}  // namespace orv::win32
