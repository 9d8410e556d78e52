/*
 * Bundles one fake per platform service into a single object: a test scripts the members, runs an
 * export call on view(), then reads back what the fakes recorded.
 */
#pragma once

#include "fakes/fake_account_names.h"
#include "fakes/fake_display_devices.h"
#include "fakes/fake_device_control.h"
#include "fakes/fake_adapter_query.h"
#include "fakes/fake_processor.h"
#include "fakes/fake_registry.h"
#include "fakes/fake_version_query.h"
#include "fakes/fake_windows_sockets.h"
#include "fakes/fake_wmi.h"
#include "platform/platform.h"

namespace orv::test {

// The fakes as one Platform, for running the export calls.
struct FakePlatform {
  FakeAccountNames accounts;
  FakeVersionQuery version;
  FakeRegistry registry;
  FakeProcessor processor;
  FakeDisplayDevices display;
  FakeDeviceControl devices;
  FakeAdapterQuery adapters;
  FakeWindowsSockets sockets;
  FakeWmi wmi;

  // The WMI side fills two entries, the query and the ANSI conversion, and both answer from the
  // one wmi.machine.
  Platform view() const {
    return Platform{accounts, version, registry, processor, display, devices,
                    adapters, sockets, wmi.query, wmi.ansi};
  }
};

}  // namespace orv::test
