#pragma once
// Owners for what COM hands out to the WMI binding: an interface reference, a BSTR, a VARIANT.

#include "platform/win32/unique.h"
#include "platform/win32/win32.h"

#include <oleauto.h>

namespace orv::win32 {

// One reference to a COM interface, released once when the owner lets it go.
template <class Interface>
struct ComReferenceTraits {
  using Type = Interface*;
  static Interface* Empty() { return nullptr; }
  static bool Valid(Interface* p) { return p != nullptr; }
  static void Close(Interface* p) { p->Release(); }
};
template <class Interface>
using ComPtr = Unique<ComReferenceTraits<Interface>>;

struct BstrTraits {
  using Type = BSTR;
  static BSTR Empty() { return nullptr; }
  static bool Valid(BSTR s) { return s != nullptr; }
  static void Close(BSTR s) { ::SysFreeString(s); }
};
using UniqueBstr = Unique<BstrTraits>;

// A VARIANT that starts out empty and is cleared, whatever type it then holds, when it goes.
class Variant {
 public:
  Variant() { ::VariantInit(&value_); }
  ~Variant() { static_cast<void>(::VariantClear(&value_)); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;

  [[nodiscard]] const VARIANT& get() const { return value_; }
  VARIANT* put() { return &value_; }

 private:
  VARIANT value_;
};

}  // namespace orv::win32
