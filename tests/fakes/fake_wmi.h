#pragma once
// WMI and the ANSI conversion for the fakes: the emulated ones over a machine of their own, which
// by default answers every query with no object. Copies answer from their own machine.

#include "platform/emulated/ansi_conversion_emulated.h"
#include "platform/emulated/snapshot.h"
#include "platform/emulated/wmi_query_emulated.h"

namespace orv::test {

struct FakeWmi {
  FakeWmi() = default;
  FakeWmi(const FakeWmi& other) : machine(other.machine) {}
  FakeWmi& operator=(const FakeWmi& other) {
    machine = other.machine;
    return *this;
  }

  Snapshot machine;
  EmulatedWmiQuery query{machine};
  EmulatedAnsiConversion ansi{machine};
};

}  // namespace orv::test
