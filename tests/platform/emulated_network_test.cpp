// The emulated GetAdaptersInfo and Windows Sockets answer as the platform does: the status and
// size for a list that does not fit, a forced result, and the start-up count that decides
// whether the other calls work.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "platform/emulated/emulated_platform.h"
#include "platform/emulated/windows_sockets_emulated.h"
#include "sources/network/adapter_records.h"

namespace orv {
namespace {

using ::testing::ElementsAreArray;

struct ListCase {
  const char* name;
  std::size_t adapters;
  std::optional<std::uint32_t> forced;
  std::uint32_t capacity;
  std::uint32_t status;
  std::uint32_t sizeAfter;
  std::size_t readable;  // records a walk finds in the buffer afterwards (on success)
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class EmulatedAdaptersTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(EmulatedAdaptersTest, AnswersStatusSizeAndList) {
  const ListCase& c = GetParam();
  Snapshot snapshot;
  for (std::size_t i = 0; i < c.adapters; ++i) {
    snapshot.adapters.list.push_back({6, {0, 0, 0, 0, 0, static_cast<std::uint8_t>(i + 1), 0, 0}, {}});
  }
  snapshot.adapters.result = c.forced;
  const EmulatedPlatform platform(snapshot);
  alignas(8) std::array<std::uint8_t, 20 * 704> buffer{};
  std::uint32_t size = c.capacity;
  EXPECT_EQ(platform.view().adapters.ListAdapters(buffer, size), c.status);
  EXPECT_EQ(size, c.sizeAfter);
  if (c.status != 0) return;
  std::array<AdapterRecord, 20> records;
  const std::size_t found = ReadAdapterRecords(std::span(buffer).first(c.capacity), records);
  ASSERT_EQ(found, c.readable);
  for (std::size_t i = 0; i < found; ++i) EXPECT_EQ(records[i].address[5], i + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, EmulatedAdaptersTest,
    ::testing::Values(
        ListCase{"OneFits", 1, std::nullopt, 11264, 0, 11264, 1},
        ListCase{"SixteenFitExactly", 16, std::nullopt, 11264, 0, 11264, 16},
        // 17 records need 11968 bytes, which the size reports.
        ListCase{"SeventeenOverflow", 17, std::nullopt, 11264, 111, 11968, 0},
        ListCase{"NoneIsNoData", 0, std::nullopt, 11264, 232, 11264, 0},
        // The size argument, not the span, is the room the call has.
        ListCase{"SizeArgumentBounds", 2, std::nullopt, 704, 111, 1408, 0},
        ListCase{"ForcedNoData", 3, 232, 11264, 232, 11264, 0},
        ListCase{"ForcedOverflow", 3, 111, 11264, 111, 2112, 0},
        // A forced success over a list too long for the buffer ends at its last whole record.
        ListCase{"ForcedSuccessCutToTheBuffer", 18, 0, 11264, 0, 11264, 16}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(EmulatedSocketsTest, CleanupWithoutStartupChangesNothing) {
  Snapshot snapshot;
  snapshot.sockets.hostStarted = true;
  snapshot.sockets.hostName = Bytes{'p', 'c'};
  const EmulatedPlatform platform(snapshot);
  const WindowsSockets& sockets = platform.view().sockets;
  ASSERT_EQ(sockets.Startup(0x0202), 0u);
  sockets.Cleanup();
  EXPECT_EQ(platform.sockets().running(), 1u);  // the host's own start-up is left
  std::array<std::uint8_t, 64> area{};
  EXPECT_TRUE(sockets.GetHostName(area));
  sockets.Cleanup();  // releases the host's: afterwards nothing works
  sockets.Cleanup();  // nothing left to release
  EXPECT_EQ(platform.sockets().running(), 0u);
  EXPECT_EQ(platform.sockets().cleanups(), 2u);
  EXPECT_FALSE(sockets.GetHostName(area));
}

// Only the snapshot's own name resolves; a zero byte in it ends it, as for any C string.
TEST(EmulatedSocketsTest, ResolvesTheHostNameOnly) {
  Snapshot snapshot;
  snapshot.sockets.hostStarted = true;
  snapshot.sockets.hostName = Bytes{'p', 'c', 0, 'x'};
  snapshot.sockets.addresses = std::vector<Ipv4Address>{{10, 0, 0, 1}, {10, 0, 0, 2}};
  const EmulatedPlatform platform(snapshot);
  const WindowsSockets& sockets = platform.view().sockets;
  EXPECT_EQ(sockets.FirstHostAddress(Bytes{'p', 'c', 0}), (Ipv4Address{10, 0, 0, 1}));
  EXPECT_EQ(sockets.FirstHostAddress(Bytes{'p', 'c', 0, 'x', 0}), (Ipv4Address{10, 0, 0, 1}));
  EXPECT_EQ(sockets.FirstHostAddress(Bytes{'p', 0}), std::nullopt);
  EXPECT_EQ(sockets.FirstHostAddress(Bytes{'p', 'c', 'x', 0}), std::nullopt);
  EXPECT_EQ(sockets.FirstHostAddress(Bytes{'p', 'c'}), std::nullopt);  // no zero: no name
}

// The replayed address text must be the one inet_ntoa gave live: every digit of each byte, no
// leading zeros, up to the 15 characters of 255.255.255.255.
struct AddressTextCase {
  Ipv4Address address;
  std::string_view text;
};
void PrintTo(const AddressTextCase& c, std::ostream* os) { *os << c.text; }

class EmulatedAddressTextTest : public ::testing::TestWithParam<AddressTextCase> {};

TEST_P(EmulatedAddressTextTest, WritesTheDottedDecimalText) {
  const AddressTextCase& c = GetParam();
  const Ipv4Text text = DottedAddressText(c.address);
  EXPECT_EQ(std::string(text.view().begin(), text.view().end()), c.text);
  EXPECT_EQ(text.count, c.text.size());
}

INSTANTIATE_TEST_SUITE_P(
    DigitCounts, EmulatedAddressTextTest,
    ::testing::Values(AddressTextCase{{0, 0, 0, 0}, "0.0.0.0"},
                      AddressTextCase{{9, 10, 99, 100}, "9.10.99.100"},
                      AddressTextCase{{199, 200, 255, 1}, "199.200.255.1"},
                      AddressTextCase{{192, 168, 100, 200}, "192.168.100.200"},
                      AddressTextCase{{255, 255, 255, 255}, "255.255.255.255"}));

TEST(EmulatedSocketsTest, OnlyVersionTwoPointTwoStarts) {
  Snapshot snapshot;
  const EmulatedPlatform platform(snapshot);
  EXPECT_EQ(platform.view().sockets.Startup(0x0101), 10092u);  // WSAVERNOTSUPPORTED
  EXPECT_EQ(platform.sockets().running(), 0u);
}

}  // namespace
}  // namespace orv
