#pragma once
// What both Windows test programs need: a 32-byte buffer that ends where a PAGE_NOACCESS page
// begins, check reporting, and hex for expectations handed in by the driver script.

#include "platform/win32/win32.h"
#include "support/hex.h"

#include <cstdint>
#include <stdexcept>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::wintest {

inline constexpr std::size_t kBufferSize = 32;

// Two pages: the buffer is the last 32 bytes of the first, the second cannot be touched, so the
// first byte written past byte 31 faults at once instead of landing silently in the heap.
class GuardedBuffer {
 public:
  GuardedBuffer() {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    page_ = info.dwPageSize;
    base_ = static_cast<std::uint8_t*>(
        ::VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old = 0;
    if (base_ == nullptr || !::VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old)) {
      std::fprintf(stderr, "cannot set up the guarded buffer: %lu\n", ::GetLastError());
      ::ExitProcess(90);
    }
  }
  ~GuardedBuffer() { ::VirtualFree(base_, 0, MEM_RELEASE); }
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  [[nodiscard]] std::uint8_t* data() const { return base_ + page_ - kBufferSize; }
  // The bytes just before the buffer, to see a write in front of it.
  [[nodiscard]] std::uint8_t* front() const { return data() - kFrontSize; }
  [[nodiscard]] bool IsGuardAddress(std::uintptr_t address) const {
    const auto guard = reinterpret_cast<std::uintptr_t>(base_ + page_);
    return address >= guard && address < guard + page_;
  }

  // Fills the buffer and the bytes in front of it with one value.
  void Fill(std::uint8_t value) const {
    for (std::size_t i = 0; i < kFrontSize + kBufferSize; ++i) front()[i] = value;
  }
  [[nodiscard]] bool FrontKept(std::uint8_t value) const {
    for (std::size_t i = 0; i < kFrontSize; ++i)
      if (front()[i] != value) return false;
    return true;
  }
  [[nodiscard]] std::vector<std::uint8_t> Bytes() const {
    return std::vector<std::uint8_t>(data(), data() + kBufferSize);
  }

  static constexpr std::size_t kFrontSize = 64;

 private:
  std::size_t page_ = 0;
  std::uint8_t* base_ = nullptr;
};

// The version record as the library asks for it: all zero but its size, the result not examined.
inline OSVERSIONINFOA PlatformVersion() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  static_cast<void>(::GetVersionExA(&info));
#pragma GCC diagnostic pop
  return info;
}

inline std::string Hex(const std::vector<std::uint8_t>& bytes) { return test::ToHex(bytes.data(), bytes.size()); }

// Expectations from the driver script; a malformed one is a failed check, not an exception.
inline std::optional<std::vector<std::uint8_t>> ParseHex(std::string_view text) {
  try {
    return test::FromHex(text);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

// Counts failed checks; every check prints one line, so a log shows what ran.
class Checks {
 public:
  void Expect(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!ok) ++failures_;
  }
  [[nodiscard]] int failures() const { return failures_; }

 private:
  int failures_ = 0;
};

}  // namespace orv::wintest
