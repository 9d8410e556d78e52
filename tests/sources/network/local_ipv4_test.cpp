// The local IPv4 text: the first address of the machine's own name as inet_ntoa writes it, and
// Windows Sockets released exactly when this call started it, so that a host running Windows
// Sockets itself keeps its own start-up.

#include "sources/network/local_ipv4.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <string>

#include "fakes/fake_windows_sockets.h"
#include "platform/emulated/emulated_platform.h"

namespace orv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct SocketsCase {
  const char* name;
  SnapshotSockets sockets;
  std::string text;
  std::uint32_t startups;        // start-ups that succeeded
  std::uint32_t runningAfter;    // the process's count afterwards: the host's own, or 0
};
void PrintTo(const SocketsCase& c, std::ostream* os) { *os << c.name; }

SnapshotSockets Resolving(std::string host, std::vector<Ipv4Address> addresses) {
  SnapshotSockets s;
  s.hostName = Text(host);
  s.addresses = std::move(addresses);
  return s;
}

SnapshotSockets With(SnapshotSockets s, bool startup, bool hostStarted) {
  s.startup = startup;
  s.hostStarted = hostStarted;
  return s;
}

SnapshotSockets NoHostName() {
  SnapshotSockets s = Resolving("pc1", {{10, 0, 0, 1}});
  s.hostName.reset();
  return s;
}

SnapshotSockets DoesNotResolve() {
  SnapshotSockets s = Resolving("pc1", {});
  s.addresses.reset();
  return s;
}

class LocalIpV4Test : public ::testing::TestWithParam<SocketsCase> {};

TEST_P(LocalIpV4Test, GivesTheFirstAddressAndReleasesWhatItStarted) {
  Snapshot snapshot;
  snapshot.sockets = GetParam().sockets;
  const EmulatedPlatform platform(snapshot);
  EXPECT_THAT(CollectLocalIpV4(platform.view().sockets).view(), ElementsAreArray(Text(GetParam().text)));
  EXPECT_EQ(platform.sockets().startups(), GetParam().startups);
  EXPECT_EQ(platform.sockets().cleanups(), GetParam().startups);
  EXPECT_EQ(platform.sockets().running(), GetParam().runningAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, LocalIpV4Test,
    ::testing::Values(
        SocketsCase{"FirstOfTwoAddresses", Resolving("pc1", {{10, 0, 0, 1}, {192, 168, 1, 20}}), "10.0.0.1", 1, 0},
        SocketsCase{"NoLeadingZeros", Resolving("pc1", {{172, 16, 0, 5}}), "172.16.0.5", 1, 0},
        SocketsCase{"LongestText", Resolving("pc1", {{255, 255, 255, 255}}), "255.255.255.255", 1, 0},
        SocketsCase{"AllZero", Resolving("pc1", {{0, 0, 0, 0}}), "0.0.0.0", 1, 0},
        SocketsCase{"HostNameOf63Bytes", Resolving(std::string(63, 'h'), {{192, 0, 2, 7}}), "192.0.2.7", 1, 0},
        // 64 bytes and the zero do not fit the 64-byte area: gethostname fails.
        SocketsCase{"HostNameOf64Bytes", Resolving(std::string(64, 'h'), {{192, 0, 2, 7}}), "", 1, 0},
        SocketsCase{"GetHostNameFails", NoHostName(), "", 1, 0},
        SocketsCase{"NameDoesNotResolve", DoesNotResolve(), "", 1, 0},
        SocketsCase{"HostEntryWithoutAddress", Resolving("pc1", {}), "", 1, 0},
        // Nothing runs Windows Sockets: gethostname fails, and nothing is cleaned up.
        SocketsCase{"StartupFails", With(Resolving("pc1", {{10, 0, 0, 1}}), false, false), "", 0, 0},
        // The host's own start-up makes the calls work; it is not ours to release.
        SocketsCase{"StartupFailsHostRunsSockets", With(Resolving("pc1", {{10, 0, 0, 1}}), false, true), "10.0.0.1", 0, 1},
        SocketsCase{"HostRunsSocketsKeepsItsCount", With(Resolving("pc1", {{10, 0, 0, 1}}), true, true), "10.0.0.1", 1, 1}),
    [](const auto& p) { return std::string(p.param.name); });

test::FakeWindowsSockets Answering(std::string name) {
  test::FakeWindowsSockets sockets;
  sockets.hostNameWrite = Text(name);
  sockets.firstAddress = Ipv4Address{10, 0, 0, 1};
  sockets.text = Text("10.0.0.1");
  return sockets;
}

// The resolver gets exactly the name gethostname wrote, up to its zero, not the whole area.
TEST(LocalIpV4SocketsTest, ResolvesTheNameGetHostNameWrote) {
  test::FakeWindowsSockets sockets = Answering("build-box");
  EXPECT_THAT(CollectLocalIpV4(sockets).view(), ElementsAreArray(Text("10.0.0.1")));
  EXPECT_THAT(sockets.resolved, ElementsAre(Text("build-box")));
}

// Windows never does this, but a name area without a zero could not be passed on as a name
// without reading past it.
TEST(LocalIpV4SocketsTest, AreaFilledWithoutZeroIsNoName) {
  test::FakeWindowsSockets sockets = Answering(std::string(64, 'n'));
  EXPECT_THAT(CollectLocalIpV4(sockets).view(), IsEmpty());
  EXPECT_THAT(sockets.resolved, IsEmpty());
  EXPECT_EQ(sockets.cleanups, 1);
}

// Running out of memory while the text is copied still releases the start-up.
TEST(LocalIpV4SocketsTest, OutOfMemoryReleasesTheStartup) {
  test::FakeWindowsSockets sockets = Answering("pc1");
  sockets.throwOnText = true;
  EXPECT_THROW(static_cast<void>(CollectLocalIpV4(sockets)), std::bad_alloc);
  EXPECT_EQ(sockets.startups, 1);
  EXPECT_EQ(sockets.cleanups, 1);
  EXPECT_FALSE(sockets.unmatchedCleanup);
}

}  // namespace
}  // namespace orv
