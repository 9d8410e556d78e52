#include <atomic>

#include "digest/block_compression.h"
#include "sha_extensions_support.h"

namespace orv {
namespace {

// Null until the first digest. Two threads racing through the first call both ask the processor
// and store the same answer, so no lock is needed, and being constant-initialised it gives the
// DLL nothing to run when it loads.
std::atomic<BlockCompression> chosen{nullptr};

}  // namespace

BlockCompression ChosenBlockCompression() noexcept {
  BlockCompression compression = chosen.load(std::memory_order_relaxed);
  if (compression == nullptr) {
    compression = ProcessorHasShaExtensions() ? CompressBlocksWithShaExtensions : CompressBlocksScalar;
    chosen.store(compression, std::memory_order_relaxed);
  }
  return compression;
}

}  // namespace orv
