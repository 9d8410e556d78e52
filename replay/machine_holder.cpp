#include "replay/machine_holder.h"

#include <utility>

namespace orv::replay {

MachineRef MachineHolder::CurrentOrLoad(const std::function<MachineRef()>& loadFirst) {
  const std::lock_guard lock(mutex_);
  if (!current_) current_ = loadFirst();
  return current_;
}

void MachineHolder::Publish(MachineRef machine) {
  MachineRef previous;
  {
    const std::lock_guard lock(mutex_);
    previous = std::exchange(current_, std::move(machine));
  }
  // The previous machine, if this was its last reference, is released here, outside the lock.
}

}  // namespace orv::replay
