#pragma once
// Move-only owners for the Win32 resources the bindings obtain, so that every path closes them.

#include <utility>

#include "platform/win32/win32.h"

namespace orv::win32 {

template <class Traits>
class Unique {
 public:
  using Type = typename Traits::Type;

  Unique() = default;
  explicit Unique(Type value) : value_(value) {}
  ~Unique() { reset(); }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  Unique(Unique&& other) noexcept : value_(other.release()) {}
  Unique& operator=(Unique&& other) noexcept {
    if (this != &other) {
      reset();
      value_ = other.release();
    }
    return *this;
  }

  [[nodiscard]] Type get() const { return value_; }
  [[nodiscard]] bool valid() const { return Traits::Valid(value_); }
  // Frees the old value before handing out the address for an out-parameter.
  Type* put() {
    reset();
    return &value_;
  }
  Type release() { return std::exchange(value_, Traits::Empty()); }
  void reset() {
    if (Traits::Valid(value_)) Traits::Close(value_);
    value_ = Traits::Empty();
  }

 private:
  Type value_ = Traits::Empty();
};

struct RegistryKeyTraits {
  using Type = HKEY;
  static HKEY Empty() { return nullptr; }
  static bool Valid(HKEY key) { return key != nullptr; }
  static void Close(HKEY key) { ::RegCloseKey(key); }
};
using UniqueRegistryKey = Unique<RegistryKeyTraits>;

// CreateFileA fails with INVALID_HANDLE_VALUE, not null; either means "nothing to close".
struct FileTraits {
  using Type = HANDLE;
  static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
  static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { ::CloseHandle(h); }
};
using UniqueFile = Unique<FileTraits>;

struct ModuleTraits {
  using Type = HMODULE;
  static HMODULE Empty() { return nullptr; }
  static bool Valid(HMODULE m) { return m != nullptr; }
  static void Close(HMODULE m) { ::FreeLibrary(m); }
};
using UniqueModule = Unique<ModuleTraits>;

}  // namespace orv::win32
