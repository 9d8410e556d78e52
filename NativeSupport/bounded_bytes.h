#pragma once
// A byte text of known greatest length, held in place: for sources whose result has a fixed
// bound, so that gathering it needs no allocation.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orv {

template <std::size_t Capacity>
class BoundedBytes {
 public:
  static constexpr std::size_t kCapacity = Capacity;

  void clear() { size_ = 0; }

  // Appends what fits and drops the rest: the bound is part of the result's definition, so a
  // byte beyond it is never written anywhere.
  void Append(std::span<const std::uint8_t> bytes) {
    const std::size_t n = std::min(bytes.size(), Capacity - size_);
    std::copy_n(bytes.begin(), n, bytes_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += n;
  }
  void Append(std::uint8_t byte) { Append(std::span<const std::uint8_t>(&byte, 1)); }

  [[nodiscard]] std::span<const std::uint8_t> view() const { return std::span(bytes_).first(size_); }
  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }

 private:
  std::array<std::uint8_t, Capacity> bytes_{};
  std::size_t size_ = 0;
};

// The bytes of a fixed text area before its first zero byte, or the whole area when it holds no
// zero; never anything beyond the area.
[[nodiscard]] inline std::span<const std::uint8_t> TextBeforeFirstZero(std::span<const std::uint8_t> area) {
  const auto end = std::find(area.begin(), area.end(), std::uint8_t{0});
  return area.first(static_cast<std::size_t>(end - area.begin()));
}

}  // namespace orv
