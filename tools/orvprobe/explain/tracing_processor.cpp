#include "explain/trace_format.h"
#include "explain/tracing_platform.h"

namespace orv::probe {
namespace {

std::string OptionalMask(const std::optional<AffinityMask>& mask, const char* prefix) {
  return mask ? std::string(prefix).append(Hex64(*mask)) : std::string("fails");
}

// A snapshot holds no affinity: replay lets the process run on every processor, and the CPUID
// answers are the recording's whichever processor the source pins itself to.
constexpr const char* kAffinityNotRecorded = "not recorded; replay lets the process run on every processor";

}  // namespace

void TracingProcessor::ExecuteCpuid(CpuidRegisters& regs) const {
  const std::string call = "CPUID leaf " + Hex32(regs.eax) + ", sub-leaf " + std::to_string(regs.ecx);
  inner_.ExecuteCpuid(regs);
  trace_.push_back({call, "eax " + Hex32(regs.eax) + " ebx " + Hex32(regs.ebx) + " ecx " + Hex32(regs.ecx) +
                              " edx " + Hex32(regs.edx)});
}


std::optional<AffinityMask> TracingProcessor::ReadProcessAffinity() const {
  const std::optional<AffinityMask> mask = inner_.ReadProcessAffinity();
  const bool recorded = machine_ == TracedMachine::Live;
  trace_.push_back({"GetProcessAffinityMask", recorded ? OptionalMask(mask, "process may run on ") : kAffinityNotRecorded});
  return mask;
}

std::optional<AffinityMask> TracingProcessor::SetThreadAffinity(AffinityMask mask) const {
  const std::optional<AffinityMask> previous = inner_.SetThreadAffinity(mask);
  if (machine_ == TracedMachine::Live) {
    trace_.push_back({"SetThreadAffinityMask " + Hex64(mask), OptionalMask(previous, "previous ")});
    return previous;
  }
  // Over a snapshot the previous mask is the stand-in, and so is the mask that puts it back.
  const bool restoring = unrecordedPrevious_ && *unrecordedPrevious_ == mask;
  trace_.push_back({restoring ? std::string("SetThreadAffinityMask (the previous mask)") : "SetThreadAffinityMask " + Hex64(mask),
                    previous ? (restoring ? "done" : "done; the previous mask is not recorded") : "fails"});
  if (previous && !restoring) unrecordedPrevious_ = previous;
  return previous;
}

}  // namespace orv::probe
