#pragma once
// Everything the reading steps may ask of the machine. The DLL binds it to Win32, replay to a
// machine snapshot, the unit tests to doubles; the sources cannot tell which.

#include "platform/account_names.h"
#include "platform/adapter_query.h"
#include "platform/ansi_conversion.h"
#include "platform/display_devices.h"
#include "platform/device_control.h"
#include "platform/os_version.h"
#include "platform/processor.h"
#include "platform/registry.h"
#include "platform/windows_sockets.h"
#include "platform/wmi_query.h"

namespace orv {

struct Platform {
  const AccountNames& accounts;
  const VersionQuery& version;
  const Registry& registry;
  const Processor& processor;
  const DisplayDevices& display;
  const DeviceControl& devices;
  const AdapterQuery& adapters;
  const WindowsSockets& sockets;
  const WmiQuery& wmi;
  const AnsiConversion& ansi;
};

}  // namespace orv
