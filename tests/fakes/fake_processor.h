#pragma once

#include <cstdint>

#include "platform/processor.h"

namespace orv::test {

// A processor that answers leaf 1 with a chosen ecx and every other leaf with zeros, so a
// query of the wrong leaf reads as "no hypervisor" whatever the row expects.
class FakeProcessor final : public Processor {
 public:
  std::uint32_t leaf1Ecx = 0;

  void ExecuteCpuid(CpuidRegisters& regs) const override {
    if (regs.eax == 1) {
      regs = CpuidRegisters{.eax = 0x000906EA, .ebx = 0x00100800, .ecx = leaf1Ecx, .edx = 0xBFEBFBFF};
    } else {
      regs = CpuidRegisters{};
    }
  }
};

}  // namespace orv::test
