#pragma once

#include "platform/emulated/emulated_platform.h"

namespace orv::bench {

// Registers one benchmark per export; the platform, and the snapshot under it, must outlive
// the run.
void RegisterExportCallBenchmarks(const EmulatedPlatform& platform);

}  // namespace orv::bench
