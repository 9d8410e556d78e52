#pragma once
// The digest that turns gathered bytes into a 32-byte binding value.
//
// It is SHA-256 (FIPS 180-4) except for the padding: a message whose last block holds 55 bytes
// is closed with an extra block, and the length field carries only 32 bits of bit count. Binding
// values already issued were computed this way, so a library SHA-256 cannot stand in for it:
// it gives other bytes for every length that leaves 55 modulo 64.

#include <array>
#include <cstdint>
#include <span>

namespace orv {

inline constexpr std::size_t kBindingDigestSize = 32;
using BindingDigest = std::array<std::uint8_t, kBindingDigestSize>;

// Writes exactly 32 bytes at `out` and nothing else. Allocates nothing and cannot fail.
void ComputeBindingDigest(const std::uint8_t* message, std::uint64_t length, std::uint8_t* out) noexcept;

inline BindingDigest ComputeBindingDigest(std::span<const std::uint8_t> message) noexcept {
  BindingDigest digest{};
  ComputeBindingDigest(message.data(), message.size(), digest.data());
  return digest;
}

}  // namespace orv
