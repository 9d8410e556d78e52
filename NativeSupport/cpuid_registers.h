#pragma once

#include <cstdint>

namespace orv {

// Before CPUID runs, eax holds the leaf and ecx the sub-leaf; afterwards all four hold the answer.
struct CpuidRegisters {
  std::uint32_t eax = 0;
  std::uint32_t ebx = 0;
  std::uint32_t ecx = 0;
  std::uint32_t edx = 0;

  friend bool operator==(const CpuidRegisters&, const CpuidRegisters&) = default;
};

}  // namespace orv
