#pragma once
// The platform as the DLL sees it: every question goes to Win32 or the processor. The bindings
// hold no state, so one is made for each call.

#include "platform/platform.h"
#include "platform/win32/account_names_win32.h"
#include "platform/win32/adapter_query_win32.h"
#include "platform/win32/ansi_conversion_win32.h"
#include "platform/win32/display_devices_win32.h"
#include "platform/win32/device_control_win32.h"
#include "platform/win32/processor_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/version_query_win32.h"
#include "platform/win32/windows_sockets_win32.h"
#include "platform/win32/wmi_query_win32.h"

namespace orv::win32 {

class Win32Platform {
 public:
  [[nodiscard]] Platform view() const {
    return Platform{accounts_, version_, registry_, processor_, display_, devices_, adapters_, sockets_, wmi_, ansi_};
  }

 private:
  Win32AccountNames accounts_;
  Win32VersionQuery version_;
  Win32Registry registry_;
  Win32Processor processor_;
  Win32DisplayDevices display_;
  Win32DeviceControl devices_;
  Win32AdapterQuery adapters_;
  Win32WindowsSockets sockets_;
  Win32WmiQuery wmi_;
  Win32AnsiConversion ansi_;
};

}  // namespace orv::win32
