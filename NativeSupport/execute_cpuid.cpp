#include "execute_cpuid.h"

#if defined(_MSC_VER)
#include <intrin.h>
#else
#include <cpuid.h>
#endif

namespace orv {

void ExecuteCpuid(CpuidRegisters& regs) noexcept {
#if defined(_MSC_VER)
  int out[4] = {};
  __cpuidex(out, static_cast<int>(regs.eax), static_cast<int>(regs.ecx));
  regs = {static_cast<std::uint32_t>(out[0]), static_cast<std::uint32_t>(out[1]),
          static_cast<std::uint32_t>(out[2]), static_cast<std::uint32_t>(out[3])};
#else
  unsigned int a = 0, b = 0, c = 0, d = 0;
  __cpuid_count(regs.eax, regs.ecx, a, b, c, d);
  regs = {a, b, c, d};
#endif
}

}  // namespace orv
