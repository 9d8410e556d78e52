#pragma once
// GetAdaptersInfo answered from a snapshot's adapter list, written into the caller's buffer as
// the platform writes it: records of 704 bytes linked by their Next pointers.

#include <cstddef>
#include <cstdint>

#include "platform/adapter_query.h"
#include "platform/emulated/snapshot.h"

namespace orv {

class EmulatedAdapterQuery final : public AdapterQuery {
 public:
  explicit EmulatedAdapterQuery(const Snapshot& snapshot) : adapters_(snapshot.adapters) {}
  std::uint32_t ListAdapters(std::span<std::uint8_t> buffer, std::uint32_t& size) const override;

 private:
  const SnapshotAdapters& adapters_;
};

// What GetAdaptersInfo returns for `count` adapters and room for `capacity` bytes, when the
// snapshot does not force a result: ERROR_NO_DATA for none, ERROR_BUFFER_OVERFLOW when they do
// not fit, else 0.
[[nodiscard]] std::uint32_t ComputedAdaptersResult(std::size_t count, std::size_t capacity);

}  // namespace orv
