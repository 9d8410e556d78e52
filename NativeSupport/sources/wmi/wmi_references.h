#pragma once
// Owners for what the WMI binding hands out: each gives its reference or string back exactly
// once, on every path, exceptions included. Where several are held, they are given back in the
// reverse order of their declaration, which the query run relies on.

#include <utility>

#include "platform/wmi_query.h"

namespace orv {

template <WmiInterface Kind>
class HeldReference {
 public:
  explicit HeldReference(const WmiQuery& wmi, WmiReference reference = {}) : wmi_(wmi), reference_(reference) {}
  ~HeldReference() { Release(); }
  HeldReference(const HeldReference&) = delete;
  HeldReference& operator=(const HeldReference&) = delete;

  [[nodiscard]] WmiReference get() const { return reference_; }
  [[nodiscard]] bool held() const { return reference_.held(); }
  // Takes a reference the binding has just made; anything held before is given back first.
  void Adopt(WmiReference reference) {
    Release();
    reference_ = reference;
  }
  void Release() noexcept {
    if (reference_.held()) wmi_.Release(Kind, std::exchange(reference_, WmiReference{}));
  }

 private:
  const WmiQuery& wmi_;
  WmiReference reference_;
};

using HeldLocator = HeldReference<WmiInterface::Locator>;
using HeldServices = HeldReference<WmiInterface::Services>;
using HeldEnumerator = HeldReference<WmiInterface::Enumerator>;
using HeldObject = HeldReference<WmiInterface::Object>;

class HeldString {
 public:
  HeldString(const WmiQuery& wmi, WmiString text) : wmi_(wmi), text_(text) {}
  ~HeldString() { wmi_.FreeString(text_); }
  HeldString(const HeldString&) = delete;
  HeldString& operator=(const HeldString&) = delete;

  [[nodiscard]] WmiString get() const { return text_; }

 private:
  const WmiQuery& wmi_;
  WmiString text_;
};

}  // namespace orv
