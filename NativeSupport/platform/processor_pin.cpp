#include "platform/processor_pin.h"

namespace orv {

ProcessorPin::ProcessorPin(const Processor& processor) : processor_(processor) {
  const std::optional<AffinityMask> allowed = processor_.ReadProcessAffinity();
  if (!allowed) return;
  const AffinityMask first = LowestProcessor(*allowed);
  if (first == 0) return;
  previous_ = processor_.SetThreadAffinity(first);
}

ProcessorPin::~ProcessorPin() {
  // A failed restore leaves nothing better to try; the thread keeps running either way.
  if (previous_) static_cast<void>(processor_.SetThreadAffinity(*previous_));
}

}  // namespace orv
