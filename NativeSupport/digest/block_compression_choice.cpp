#include "digest/block_compression.h"
#include "sha_extensions_support.h"

namespace orv::detail {

std::atomic<BlockCompression> chosenBlockCompression{nullptr};

// Two threads racing through the first digest both ask the processor and store the same answer,
// so no lock is needed.
BlockCompression ChooseBlockCompression() noexcept {
  const BlockCompression chosen =
      ProcessorHasShaExtensions() ? CompressBlocksWithShaExtensions : CompressBlocksScalar;
  chosenBlockCompression.store(chosen, std::memory_order_relaxed);
  return chosen;
}

}  // namespace orv::detail
