#pragma once
// A stream of bytes that a hostile platform turns into its answers: statuses, sizes, counts and
// contents. Past its end every byte reads as zero, so any input, however short, is a complete
// script. It also counts the questions asked of it.

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>

namespace orv::test {

class AnswerStream {
 public:
  explicit AnswerStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t Byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }

  std::uint32_t U32() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= std::uint32_t{Byte()} << shift;
    return value;
  }

  bool Bit() { return (Byte() & 1) != 0; }

  // A size reported next to a buffer of `capacity` bytes. Real answers cluster around the
  // capacity and small values, so those come up often; any 32-bit value is possible.
  std::uint32_t Size(std::uint32_t capacity) {
    switch (Byte() & 7) {
      case 0: return Byte();
      case 1: return capacity;
      case 2: return capacity > 0 ? capacity - 1 : 0;
      case 3: return capacity + 1;
      case 4: return capacity - static_cast<std::uint32_t>(Byte() % (std::uint64_t{capacity} + 1));
      case 5: return capacity + Byte();
      case 6: return 0;
      default: return U32();
    }
  }

  // Fills up to `count` bytes of `out` from the stream; returns how many were written.
  std::size_t Fill(std::span<std::uint8_t> out, std::size_t count) {
    const std::size_t n = count < out.size() ? count : out.size();
    for (std::size_t i = 0; i < n; ++i) out[i] = Byte();
    return n;
  }

  // Every question starts here: it is counted, and now and then the platform runs out of
  // memory instead of answering, as an allocation inside a Win32 call can.
  void Ask() {
    ++questions_;
    if (Byte() == kOutOfMemory) throw std::bad_alloc();
  }

  [[nodiscard]] int questions() const { return questions_; }

  static constexpr std::uint8_t kOutOfMemory = 0xA7;

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  int questions_ = 0;
};

}  // namespace orv::test
