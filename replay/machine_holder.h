#pragma once
// The machine the replay library's exports answer from, switched while other threads may be
// calling. Each export call takes one reference for its whole run, so it sees the machine it
// started with even when another is published meanwhile: the old machine or the new one, never a
// mix of both.

#include <functional>
#include <memory>
#include <mutex>

#include "replay/loaded_machine.h"

namespace orv::replay {

using MachineRef = std::shared_ptr<const LoadedMachine>;

class MachineHolder {
 public:
  // The machine published last; when none has been, the one `loadFirst` makes, published before
  // it is returned. Calls that find none at once wait for that one load rather than each loading
  // the file again.
  [[nodiscard]] MachineRef CurrentOrLoad(const std::function<MachineRef()>& loadFirst);

  // Makes `machine` the one later calls get. Calls already holding the previous one keep it
  // until they end; the last of them releases it.
  void Publish(MachineRef machine);

 private:
  std::mutex mutex_;
  MachineRef current_;
};

}  // namespace orv::replay
