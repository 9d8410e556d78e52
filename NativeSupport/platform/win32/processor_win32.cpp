#include "platform/win32/processor_win32.h"

#include "execute_cpuid.h"
#include "platform/win32/win32.h"

namespace orv::win32 {

static_assert(sizeof(DWORD_PTR) == sizeof(AffinityMask), "an affinity mask covers one group of 64");

void Win32Processor::ExecuteCpuid(CpuidRegisters& regs) const { orv::ExecuteCpuid(regs); }

std::optional<AffinityMask> Win32Processor::ReadProcessAffinity() const {
  // With one group, GetProcessAffinityMask speaks of group 0 and SetThreadAffinityMask's
  // previous mask is the whole of a thread's affinity. With several groups neither holds.
  if (::GetActiveProcessorGroupCount() != 1) return std::nullopt;
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system)) return std::nullopt;
  return AffinityMask{process};
}

std::optional<AffinityMask> Win32Processor::SetThreadAffinity(AffinityMask mask) const {
  // The thread moves to an allowed processor before the call returns; 0 means it did not.
  const DWORD_PTR previous = ::SetThreadAffinityMask(::GetCurrentThread(), DWORD_PTR{mask});
  if (previous == 0) return std::nullopt;
  return AffinityMask{previous};
}

}  // namespace orv::win32
