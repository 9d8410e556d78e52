#pragma once

#include "platform/processor.h"

namespace orv::win32 {

class Win32Processor final : public Processor {
 public:
  void ExecuteCpuid(CpuidRegisters& regs) const override;
  std::optional<AffinityMask> ReadProcessAffinity() const override;
  std::optional<AffinityMask> SetThreadAffinity(AffinityMask mask) const override;
};

}  // namespace orv::win32
