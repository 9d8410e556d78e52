#pragma once

#include "platform/processor.h"

namespace orv::win32 {

class Win32Processor final : public Processor {
 public:
  void ExecuteCpuid(CpuidRegisters& regs) const override;
};

}  // namespace orv::win32
