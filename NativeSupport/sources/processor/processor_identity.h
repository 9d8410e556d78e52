#pragma once
// The processor text: vendor, seven numbers of the version information, brand text and the L2
// cache description, built from CPUID answers. Every byte of it is part of the binding values
// already issued, so which pieces appear, in which order and notation, is fixed.

#include <array>
#include <cstddef>
#include <cstdint>

#include "bounded_bytes.h"
#include "platform/processor.h"

namespace orv {

inline constexpr std::uint32_t kLeafVendor = 0x00000000;
inline constexpr std::uint32_t kLeafVersion = 0x00000001;
inline constexpr std::uint32_t kLeafMaxExtended = 0x80000000;
inline constexpr std::uint32_t kLeafBrandFirst = 0x80000002;
inline constexpr std::uint32_t kLeafBrandLast = 0x80000004;
inline constexpr std::uint32_t kLeafL2Cache = 0x80000006;

// 12 vendor bytes, 17 digits for the seven numbers at their greatest, 48 brand bytes and 11 for
// the cache piece ("2551565535K").
inline constexpr std::size_t kProcessorTextCapacity = 88;
using ProcessorText = BoundedBytes<kProcessorTextCapacity>;

inline constexpr std::size_t kVendorAreaSize = 32;
inline constexpr std::size_t kBrandAreaSize = 64;

// What the reading step gathered. The seven leaf-1 numbers and the L2 numbers stay 0 when
// their leaf was not read; the areas are zero beyond what the registers filled.
struct ProcessorFacts {
  std::uint32_t maxBasicLeaf = 0;
  std::array<std::uint8_t, kVendorAreaSize> vendor{};
  std::int32_t model = 0;
  std::int32_t family = 0;
  std::int32_t processorType = 0;
  std::int32_t extendedModel = 0;
  std::int32_t extendedFamily = 0;
  std::int32_t brandIndex = 0;
  std::int32_t cacheFlushLineSize = 0;  // in bytes
  std::uint32_t maxExtendedLeaf = 0;
  std::array<std::uint8_t, kBrandAreaSize> brand{};
  std::int32_t l2LineSize = 0;
  std::int32_t l2AssociativityCode = 0;  // the raw 4-bit code, not a number of ways
  std::int32_t l2SizeKilobytes = 0;

  friend bool operator==(const ProcessorFacts&, const ProcessorFacts&) = default;
};

// Executes CPUID leaves 0, 1, 0x80000000, 0x80000002 to 0x80000004 and 0x80000006, each with
// sub-leaf 0, those beyond 0 only as far as the maximum leaves (compared unsigned) allow. Runs
// on the calling thread pinned to one logical processor (platform/processor_pin.h), so that a
// processor with two kinds of core gives one text.
[[nodiscard]] ProcessorFacts ReadProcessorFacts(const Processor& processor);

// The text, pieces run together with nothing between them. Pure: facts in, bytes out.
[[nodiscard]] ProcessorText BuildProcessorText(const ProcessorFacts& facts);

// Empties `text` and fills it with this processor's text. Cannot fail.
void CollectProcessorIdentity(const Processor& processor, ProcessorText& text);

}  // namespace orv
