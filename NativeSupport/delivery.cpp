#include "delivery.h"

#include <algorithm>

#include "digest/binding_digest.h"

namespace orv {

void DeliverBinding(std::span<const std::uint8_t> bytes, std::uint8_t* out) noexcept {
  if (bytes.empty()) return;
  ComputeBindingDigest(bytes.data(), bytes.size(), out);
}

void DeliverDisplayText(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept {
  if (text.empty() || text.size() > kCallerBufferSize) return;
  std::copy(text.begin(), text.end(), out);
}

}  // namespace orv
