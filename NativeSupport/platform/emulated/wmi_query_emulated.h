#pragma once
// WMI answered from a snapshot's `wmi` member. Every reference and string it hands out is an
// object of its own, made on the heap and destroyed when given back, so that a reference given
// back twice or never is a fault the sanitizers see.

#include "platform/emulated/snapshot.h"
#include "platform/wmi_query.h"

namespace orv {

class EmulatedWmiQuery final : public WmiQuery {
 public:
  explicit EmulatedWmiQuery(const Snapshot& snapshot) : wmi_(snapshot.wmi) {}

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

 private:
  const SnapshotWmi& wmi_;
};

}  // namespace orv
