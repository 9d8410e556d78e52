#pragma once
// A caller's 32-byte buffer with guard bytes on both sides, all prefilled with a pattern, so a
// test sees both what was written and that nothing was written outside the 32 bytes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orv::test {

class GuardedBuffer {
 public:
  static constexpr std::size_t kSize = 32;
  static constexpr std::size_t kGuard = 16;

  explicit GuardedBuffer(std::uint8_t pattern = 0xCC) : pattern_(pattern) { storage_.fill(pattern); }

  // What the export is handed.
  std::uint8_t* data() { return storage_.data() + kGuard; }

  // The 32 bytes the caller owns.
  std::span<const std::uint8_t> Inside() const { return std::span(storage_).subspan(kGuard, kSize); }

  // The first n of the 32 bytes.
  std::span<const std::uint8_t> Prefix(std::size_t n) const { return Inside().first(n); }

  // True when the bytes from `from` to the end of the 32, and every guard byte on either side,
  // still hold the pattern.
  bool UntouchedFrom(std::size_t from) const {
    const auto holds = [this](std::span<const std::uint8_t> s) {
      return std::all_of(s.begin(), s.end(), [this](std::uint8_t b) { return b == pattern_; });
    };
    const std::span<const std::uint8_t> all(storage_);
    return holds(all.first(kGuard)) && holds(all.subspan(kGuard + from));
  }

  bool Untouched() const { return UntouchedFrom(0); }

 private:
  std::uint8_t pattern_;
  std::array<std::uint8_t, kGuard + kSize + kGuard> storage_{};
};

}  // namespace orv::test
