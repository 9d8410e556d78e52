#pragma once
// Events of the processor, as CPUID answers them: another model, a new stepping of the same one,
// and a hypervisor underneath.

#include <optional>
#include <string>

#include "events/machine_events.h"

namespace orv::probe {

EventOutcome ReplaceProcessor(Snapshot& snapshot, const std::optional<std::string>& brand);
EventOutcome SteppingProcessor(Snapshot& snapshot, const std::optional<std::string>& value);
EventOutcome RunUnderHypervisor(Snapshot& snapshot, const std::optional<std::string>& value);

}  // namespace orv::probe
