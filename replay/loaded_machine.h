#pragma once
// One machine the replay library answers from: a snapshot, the file it came from, and the
// emulated platform over it. Never changed once made, so any number of export calls may share it.

#include <string>
#include <utility>

#include "platform/emulated/emulated_platform.h"
#include "platform/emulated/snapshot.h"

namespace orv::replay {

struct LoadedMachine {
  LoadedMachine(Snapshot loaded, std::string file) : snapshot(std::move(loaded)), source(std::move(file)), platform(snapshot) {}
  LoadedMachine(const LoadedMachine&) = delete;
  LoadedMachine& operator=(const LoadedMachine&) = delete;

  const Snapshot snapshot;
  const std::string source;  // the file's path as the host gave it, shown as messages show it (ShownPath)
  const EmulatedPlatform platform;  // over `snapshot`, declared before it
};

}  // namespace orv::replay
