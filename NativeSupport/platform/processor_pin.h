#pragma once
// Runs a stretch of CPUID reads on one fixed logical processor.
//
// On processors with two kinds of core, some leaves answer differently depending on the core
// that executes them (leaf 0x80000006 reports each kind's own L2 cache). Unpinned, a thread
// moves between cores as the scheduler likes, so an unchanged machine would give two values.
// Pinned to the lowest-numbered processor of group 0 the process may run on, it gives one.

#include <optional>

#include "platform/processor.h"

namespace orv {

// The lowest set bit of `allowed`, or 0 when none is set.
[[nodiscard]] constexpr AffinityMask LowestProcessor(AffinityMask allowed) { return allowed & (~allowed + 1); }

// Pins the calling thread for its lifetime and puts its previous affinity back when it ends,
// on every path out of the scope. When pinning is not possible the thread runs as it was.
class ProcessorPin {
 public:
  explicit ProcessorPin(const Processor& processor);
  ~ProcessorPin();
  ProcessorPin(const ProcessorPin&) = delete;
  ProcessorPin& operator=(const ProcessorPin&) = delete;

  [[nodiscard]] bool pinned() const { return previous_.has_value(); }

 private:
  const Processor& processor_;
  std::optional<AffinityMask> previous_;
};

}  // namespace orv
