#pragma once

#include "platform/wmi_query.h"

namespace orv::win32 {

// WMI through COM on the calling thread, whose COM initialisation is the host's business.
class Win32WmiQuery final : public WmiQuery {
 public:
  WmiReference CreateLocator() const override;
  WmiReference Connect(WmiReference locator, WmiString nameSpace) const override;
  bool SetBlanket(WmiReference services) const override;
  WmiReference RunQuery(WmiReference services, WmiString language, WmiString text) const override;
  WmiReference NextObject(WmiReference enumerator) const override;
  bool ReadProperty(WmiReference object, const char16_t* name, WmiValueSink& sink) const override;
  void Release(WmiInterface kind, WmiReference reference) const noexcept override;
  WmiString MakeString(const char16_t* text) const override;
  WmiString WidenString(const char* text) const override;
  void FreeString(WmiString text) const noexcept override;
};

}  // namespace orv::win32
