// The Ethernet adapters' binding bytes, from the list GetAdaptersInfo writes: which records
// count, which address bytes, their order and byte order, the one call with its fixed buffer,
// and a walk that stays inside the buffer whatever the Next pointers say.

#include "sources/network/mac_addresses.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fakes/fake_adapter_query.h"
#include "support/hex.h"

namespace orv {
namespace {

using test::AdapterCall;
using test::Chained;
using test::FakeAdapterQuery;
using test::FakeRecord;
using test::FromHex;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr std::uint32_t kEthernet = 6;
constexpr std::uint32_t kWireless = 71;  // IF_TYPE_IEEE80211
constexpr std::uint32_t kPpp = 23;
constexpr std::uint32_t kLoopback = 24;

FakeRecord Adapter(std::uint32_t type, const char* addressHex) {
  FakeRecord r;
  r.type = type;
  const Bytes address = FromHex(addressHex);
  std::copy(address.begin(), address.end(), r.address.begin());
  return r;
}

// n Ethernet adapters 02-00-00-00-00-01, 02-00-00-00-00-02, ...
std::vector<FakeRecord> Numbered(std::size_t n) {
  std::vector<FakeRecord> list;
  for (std::size_t i = 1; i <= n; ++i) {
    FakeRecord r = Adapter(kEthernet, "020000000000");
    r.address[5] = static_cast<std::uint8_t>(i);
    list.push_back(r);
  }
  return list;
}

// 00 00 00 01 00 00 00 02 ...: the bytes of Numbered(n), each value low byte first.
std::string NumberedBytes(std::size_t n) {
  std::string hex;
  static constexpr char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 1; i <= n; ++i) hex += std::string{kDigits[i >> 4], kDigits[i & 15]} + "000000";
  return hex;
}

struct ListCase {
  const char* name;
  std::vector<FakeRecord> list;  // as GetAdaptersInfo lists them, chained from the buffer's start
  std::string bytes;             // what GetBindingMacAddress digests, as hex
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class MacAddressListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(MacAddressListTest, GathersTheEthernetAddressBytesInListOrder) {
  FakeAdapterQuery query;
  query.status = 0;
  query.records = Chained(GetParam().list);
  EXPECT_THAT(BuildMacAddressBytes(CollectMacAddresses(query)).view(), ElementsAreArray(FromHex(GetParam().bytes)));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MacAddressListTest,
    ::testing::Values(
        ListCase{"MixedTypes",
                 {Adapter(kEthernet, "001A2B3C4D5E"), Adapter(kWireless, "001122334455"),
                  Adapter(kEthernet, "02004C4F4F50")},
                 "5E4D3C2B 504F4F4C"},
        ListCase{"OrderChanged",
                 {Adapter(kEthernet, "02004C4F4F50"), Adapter(kWireless, "001122334455"),
                  Adapter(kEthernet, "001A2B3C4D5E")},
                 "504F4F4C 5E4D3C2B"},
        ListCase{"WirelessOnly", {Adapter(kWireless, "001122334455"), Adapter(kWireless, "00AABBCCDDEE")}, ""},
        ListCase{"PppAndLoopbackPassedOver",
                 {Adapter(kPpp, "000000000001"), Adapter(kLoopback, ""), Adapter(kEthernet, "AABBCCDDEEFF")},
                 "FFEEDDCC"},
        // Only bytes 2 to 5 count: adapters differing in the first two give two equal values.
        ListCase{"EqualLowBytesKeptTwice", {Adapter(kEthernet, "001A2B3C4D5E"), Adapter(kEthernet, "FFFF2B3C4D5E")},
                 "5E4D3C2B 5E4D3C2B"},
        // Bytes 6 and 7 of the 8-byte field take no part either.
        ListCase{"LongAddressBeyondSixBytes", {Adapter(kEthernet, "0102030405060708")}, "06050403"},
        // The type is compared whole: 0x106 only looks like Ethernet in its low byte.
        ListCase{"TypeComparedWhole", {Adapter(0x106, "001A2B3C4D5E"), Adapter(0, "001A2B3C4D5E")}, ""},
        ListCase{"SixteenAdaptersAllTaken", Numbered(16), NumberedBytes(16)}),
    [](const auto& p) { return std::string(p.param.name); });

struct StatusCase {
  const char* name;
  std::uint32_t status;
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class MacAddressStatusTest : public ::testing::TestWithParam<StatusCase> {};

// The list is there in the buffer, but a call that reports failure gives nothing, and is made
// once: not even ERROR_BUFFER_OVERFLOW with the size that would suffice leads to a second call.
TEST_P(MacAddressStatusTest, FailedCallGivesNothingAndIsNotRepeated) {
  FakeAdapterQuery query;
  query.status = GetParam().status;
  query.sizeReported = 17 * 704;
  query.records = Chained({Adapter(kEthernet, "001A2B3C4D5E")});
  EXPECT_EQ(CollectMacAddresses(query).count, 0u);
  EXPECT_THAT(query.calls, ElementsAre(AdapterCall{11264, 11264}));
}

INSTANTIATE_TEST_SUITE_P(Statuses, MacAddressStatusTest,
                         ::testing::Values(StatusCase{"BufferOverflow", 111}, StatusCase{"NoData", 232},
                                           StatusCase{"ModuleNotFound", 126}, StatusCase{"NotSupported", 50}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MacAddressCallTest, OneCallWithTheFixedBufferOnSuccess) {
  FakeAdapterQuery query;
  query.status = 0;
  query.records = Chained({Adapter(kEthernet, "001A2B3C4D5E")});
  EXPECT_THAT(CollectMacAddresses(query).view(), ElementsAre(0x2B3C4D5Eu));
  EXPECT_THAT(query.calls, ElementsAre(AdapterCall{11264, 11264}));
}

// Windows links the records within the buffer it was given; a faulty driver or a double may
// not. Each row lays out records at offsets of its own with Next pointers relative to the
// buffer's start.
struct WalkCase {
  const char* name;
  std::vector<FakeRecord> records;
  std::string bytes;
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

FakeRecord At(std::size_t offset, const char* addressHex, std::optional<std::int64_t> next) {
  FakeRecord r = Adapter(kEthernet, addressHex);
  r.offset = offset;
  r.next = next;
  return r;
}

class MacAddressWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(MacAddressWalkTest, StaysInsideTheBuffer) {
  FakeAdapterQuery query;
  query.status = 0;
  query.records = GetParam().records;
  EXPECT_THAT(BuildMacAddressBytes(CollectMacAddresses(query)).view(), ElementsAreArray(FromHex(GetParam().bytes)));
}

INSTANTIATE_TEST_SUITE_P(
    Walks, MacAddressWalkTest,
    ::testing::Values(
        // Records need not follow one another: Windows may place them anywhere in the buffer.
        WalkCase{"RecordsOutOfOrder", {At(0, "000000000001", 5000), At(5000, "000000000002", 1408),
                                      At(1408, "000000000003", std::nullopt)},
                 "01000000 02000000 03000000"},
        WalkCase{"LastWholeRecordFollowed", {At(0, "000000000001", 11264 - 704), At(11264 - 704, "000000000002", std::nullopt)},
                 "01000000 02000000"},
        // A record not aligned as the platform aligns them still lies whole inside: read bytewise.
        WalkCase{"UnalignedRecordFollowed", {At(0, "000000000001", 709), At(709, "000000000002", std::nullopt)},
                 "01000000 02000000"},
        WalkCase{"NextCutByTheBufferEnd", {At(0, "000000000001", 11264 - 703), At(11264 - 703, "000000000002", std::nullopt)},
                 "01000000"},
        WalkCase{"NextAtTheBufferEnd", {At(0, "000000000001", 11264)}, "01000000"},
        WalkCase{"NextFarBeyond", {At(0, "000000000001", std::int64_t{1} << 40)}, "01000000"},
        WalkCase{"NextBeforeTheBuffer", {At(0, "000000000001", -704)}, "01000000"},
        WalkCase{"NextOneByteBefore", {At(0, "000000000001", -1)}, "01000000"},
        // A cycle is cut after the 16 records the buffer can hold.
        WalkCase{"RecordPointsAtItself", {At(0, "000000000001", 0)}, "01000000 01000000 01000000 01000000 01000000 01000000 01000000 01000000 01000000 01000000 01000000 01000000 01000000 01000000 01000000 01000000"},
        WalkCase{"TwoRecordCycle", {At(0, "000000000001", 704), At(704, "000000000002", 0)},
                 "01000000 02000000 01000000 02000000 01000000 02000000 01000000 02000000 01000000 02000000 01000000 02000000 01000000 02000000 01000000 02000000"},
        // A list of 17 reported as success: the 17th lies past the buffer, where the 16th points.
        WalkCase{"SixteenthPointsPastTheBuffer", Chained(Numbered(17)), NumberedBytes(16)}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv
