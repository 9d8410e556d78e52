#pragma once
// Reading the adapter list GetAdaptersInfo wrote: the records in list order, each as the two
// fields the bindings depend on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orv {

struct AdapterRecord {
  std::uint32_t type = 0;
  std::array<std::uint8_t, 8> address{};

  friend bool operator==(const AdapterRecord&, const AdapterRecord&) = default;
};

// Follows the list from the record at the start of `list`, writing each record into `out` in
// order, and returns how many it wrote. The walk ends at a null Next, at a Next that does not
// point at a whole record inside `list`, and after out.size() records, so that no answer of the
// platform, a faulty one included, makes it read outside the buffer or go round a cycle.
[[nodiscard]] std::size_t ReadAdapterRecords(std::span<const std::uint8_t> list, std::span<AdapterRecord> out);

}  // namespace orv
