#pragma once
// CPUID answers for tests, written the way a register dump reads: a leaf and its four registers,
// and texts packed into registers low byte first, as processors deliver vendor and brand.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "fakes/fake_processor.h"

namespace orv::test {

struct CpuidLeaf {
  std::uint32_t leaf;
  CpuidRegisters regs;
};

// Up to four bytes of `text` from `at` as one register; past its end, zero bytes.
inline std::uint32_t PackRegister(std::string_view text, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t index = at + i;
    const auto byte = index < text.size() ? static_cast<std::uint8_t>(text[index]) : std::uint8_t{0};
    value |= std::uint32_t{byte} << (8 * i);
  }
  return value;
}

// The listed leaves, and when `brand` is given, leaves 0x80000002 to 0x80000004 holding its
// first 48 bytes with zeros after them (a listed brand leaf overrides its part).
inline CpuidTable Leaves(std::initializer_list<CpuidLeaf> leaves, std::string_view brand = {}) {
  CpuidTable table;
  if (!brand.empty()) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::size_t at = 16 * i;
      table[0x80000002 + i] = {PackRegister(brand, at), PackRegister(brand, at + 4), PackRegister(brand, at + 8),
                               PackRegister(brand, at + 12)};
    }
  }
  for (const CpuidLeaf& entry : leaves) table[entry.leaf] = entry.regs;
  return table;
}

}  // namespace orv::test
