#include "explain/trace_format.h"
#include "explain/tracing_platform.h"

namespace orv::probe {
namespace {

std::string OptionalMask(const std::optional<AffinityMask>& mask, const char* prefix) {
  return mask ? std::string(prefix).append(Hex64(*mask)) : std::string("fails");
}

}  // namespace

void TracingProcessor::ExecuteCpuid(CpuidRegisters& regs) const {
  const std::string call = "CPUID leaf " + Hex32(regs.eax) + ", sub-leaf " + std::to_string(regs.ecx);
  inner_.ExecuteCpuid(regs);
  trace_.push_back({call, "eax " + Hex32(regs.eax) + " ebx " + Hex32(regs.ebx) + " ecx " + Hex32(regs.ecx) +
                              " edx " + Hex32(regs.edx)});
}

std::optional<AffinityMask> TracingProcessor::ReadProcessAffinity() const {
  const std::optional<AffinityMask> mask = inner_.ReadProcessAffinity();
  trace_.push_back({"GetProcessAffinityMask", OptionalMask(mask, "process may run on ")});
  return mask;
}

std::optional<AffinityMask> TracingProcessor::SetThreadAffinity(AffinityMask mask) const {
  const std::optional<AffinityMask> previous = inner_.SetThreadAffinity(mask);
  trace_.push_back({"SetThreadAffinityMask " + Hex64(mask), OptionalMask(previous, "previous ")});
  return previous;
}

}  // namespace orv::probe
