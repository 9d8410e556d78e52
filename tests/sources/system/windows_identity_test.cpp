// The Windows identity: the key chosen by version, the two ProductId queries and the bytes they
// leave, and running out of memory on the way.

#include "sources/system/windows_identity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "export_calls.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_registry.h"
#include "fakes/fake_version_query.h"
#include "support/guarded_buffer.h"

namespace orv {
namespace {

using test::FakeRegistry;
using test::FakeVersionQuery;
using test::RecordedQuery;
using test::ScriptedQuery;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr const char* kNtKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kLegacyKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A ProductId as REG_SZ stores it: 23 characters and the terminating zero, 24 bytes.
const Bytes kStoredProductId = Concat(Text("00330-80000-00000-AA123"), {0x00});

// --- Key by version --------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  OsVersion version;
  const char* key;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ProductIdKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ProductIdKeyTest, OpensTheKeyForTheVersion) {
  FakeVersionQuery version;
  version.version = GetParam().version;
  FakeRegistry registry;
  // Both keys exist, with different values, so the bytes show which one was read.
  registry.keys[kNtKey]["ProductId"] = Text("NT");
  registry.keys[kLegacyKey]["ProductId"] = Text("LEGACY");

  const SourceBytes gathered = CollectWindowsIdentity(version, registry);

  EXPECT_THAT(registry.opened, ElementsAre(GetParam().key));
  const bool nt = std::string(GetParam().key) == kNtKey;
  EXPECT_THAT(gathered, ElementsAreArray(Concat(Text(nt ? "NT" : "LEGACY"), {0x00})));
}

constexpr std::uint32_t kNt = 2;       // VER_PLATFORM_WIN32_NT
constexpr std::uint32_t kWindows = 1;  // VER_PLATFORM_WIN32_WINDOWS (95, 98, Me)

// Only major and minor decide, compared unsigned; the platform family takes no part.
INSTANTIATE_TEST_SUITE_P(
    Versions, ProductIdKeyTest,
    ::testing::Values(
        // A failed GetVersionExA leaves the record zero.
        KeyCase{"VersionQueryFailed_0_0", {0, 0, 0}, kLegacyKey},
        KeyCase{"Nt4_0", {4, 0, kNt}, kLegacyKey},
        KeyCase{"Windows98_4_10", {4, 10, kWindows}, kLegacyKey},
        KeyCase{"Windows2000_5_0", {5, 0, kNt}, kLegacyKey},
        KeyCase{"Xp_5_1", {5, 1, kNt}, kNtKey},
        KeyCase{"Server2003_5_2", {5, 2, kNt}, kNtKey},
        KeyCase{"FiveWithLargestMinor", {5, 0xFFFFFFFF, kNt}, kNtKey},
        KeyCase{"Vista_6_0", {6, 0, kNt}, kNtKey},
        KeyCase{"Seven_6_1", {6, 1, kNt}, kNtKey},
        KeyCase{"Windows10_10_0", {10, 0, kNt}, kNtKey},
        KeyCase{"FamilyTakesNoPart_5_1", {5, 1, kWindows}, kNtKey},
        // Unsigned: the largest major is above 5, not negative.
        KeyCase{"LargestMajor", {0xFFFFFFFF, 0, kNt}, kNtKey}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Reading the value -----------------------------------------------------------------------

struct ValueCase {
  const char* name;
  bool keyExists;
  std::optional<Bytes> stored;  // nullopt: no ProductId under the key
  Bytes gathered;
  std::vector<RecordedQuery> queries;  // what the platform was asked, in order
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ProductIdValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ProductIdValueTest, GathersReportedSizePlusOneZero) {
  const auto& c = GetParam();
  FakeVersionQuery version;
  version.version = OsVersion{10, 0, kNt};
  FakeRegistry registry;
  if (c.keyExists) {
    auto& values = registry.keys[kNtKey];
    values["InstallDate"] = {0x01, 0x02, 0x03, 0x04};
    if (c.stored) values["ProductId"] = *c.stored;
  }

  EXPECT_THAT(CollectWindowsIdentity(version, registry), ElementsAreArray(c.gathered));
  // The buffer sizes decide the bytes: the first query with one byte, never none, the second
  // with the reported size in a buffer one byte longer.
  EXPECT_THAT(registry.queries, ElementsAreArray(c.queries));
  EXPECT_EQ(registry.openKeys, 0);
}

RecordedQuery Query(std::size_t bufferSize, std::uint32_t sizeOnEntry) {
  return RecordedQuery{"ProductId", bufferSize, sizeOnEntry};
}

INSTANTIATE_TEST_SUITE_P(
    Values, ProductIdValueTest,
    ::testing::Values(
        ValueCase{"KeyCannotBeOpened", false, std::nullopt, {0x00}, {}},
        ValueCase{"ValueMissing", true, std::nullopt, {0x00}, {Query(1, 1)}},
        // An empty value fits the first query, which leaves its one zero byte.
        ValueCase{"EmptyValue", true, Bytes{}, {0x00}, {Query(1, 1)}},
        // One byte fits the first query and is taken as it stands, with no extra zero.
        ValueCase{"OneByte", true, Bytes{0x41}, {0x41}, {Query(1, 1)}},
        ValueCase{"TwoBytes", true, Bytes{0x41, 0x00}, {0x41, 0x00, 0x00}, {Query(1, 1), Query(3, 2)}},
        // 24 bytes reported: the 23 characters, the stored zero and one more zero.
        ValueCase{"StoredProductId", true, kStoredProductId, Concat(kStoredProductId, {0x00}),
                  {Query(1, 1), Query(25, 24)}},
        // The type is not examined: raw bytes are taken as they are.
        ValueCase{"BinaryValue", true, Bytes{0xA4, 0x00, 0xFF, 0x03}, {0xA4, 0x00, 0xFF, 0x03, 0x00},
                  {Query(1, 1), Query(5, 4)}}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Platforms that answer oddly -------------------------------------------------------------

struct ScriptCase {
  const char* name;
  std::vector<ScriptedQuery> replies;
  Bytes gathered;
};
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ProductIdScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ProductIdScriptTest, KeepsReportedSizePlusOne) {
  FakeVersionQuery version;
  version.version = OsVersion{6, 1, kNt};
  FakeRegistry registry;
  registry.keys[kNtKey] = {};
  registry.script = GetParam().replies;

  EXPECT_THAT(CollectWindowsIdentity(version, registry), ElementsAreArray(GetParam().gathered));
  EXPECT_EQ(registry.openKeys, 0);
}

Bytes Zeros(std::size_t n) { return Bytes(n, 0x00); }

INSTANTIATE_TEST_SUITE_P(
    Replies, ProductIdScriptTest,
    ::testing::Values(
        // Any failure of the first query other than ERROR_MORE_DATA gives the single zero.
        ScriptCase{"FirstQueryAccessDenied", {{.status = 5, .reportedSize = 1}}, {0x00}},
        // The value changed between the queries and no longer fits: the second query's outcome
        // is not examined, and the result keeps its length with what that query left.
        ScriptCase{"SecondQueryMoreDataAgain",
                   {{.status = kErrorMoreData, .reportedSize = 24},
                    {.status = kErrorMoreData, .reportedSize = 40, .writes = Text("0033")}},
                   Concat(Text("0033"), Zeros(21))},
        // The value was deleted in between. Whatever the first query left in its one byte is
        // gone: the second buffer starts zero-filled.
        ScriptCase{"SecondQueryValueGone",
                   {{.status = kErrorMoreData, .reportedSize = 24, .writes = {'X'}},
                    {.status = kErrorFileNotFound, .reportedSize = 24}},
                   Zeros(25)},
        // A second answer larger than asked must not grow the result or be read past.
        ScriptCase{"SecondQueryReportsMoreThanAsked",
                   {{.status = kErrorMoreData, .reportedSize = 24},
                    {.status = kErrorSuccess, .reportedSize = 4096, .writes = kStoredProductId}},
                   Concat(kStoredProductId, {0x00})},
        // A value that shrank: the reported size of the first query still sets the length.
        ScriptCase{"SecondQueryReportsLess",
                   {{.status = kErrorMoreData, .reportedSize = 6},
                    {.status = kErrorSuccess, .reportedSize = 2, .writes = {'A', 0x00}}},
                   {'A', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Out of memory ---------------------------------------------------------------------------

// Running out of memory is the one failure that leaves an export: it must escape the call with
// the key closed, and before the caller's buffer is written.
struct OutOfMemoryCase {
  const char* name;
  BufferExportCall call;
  void (*arrange)(test::FakePlatform&);
};
void PrintTo(const OutOfMemoryCase& c, std::ostream* os) { *os << c.name; }

class OutOfMemoryTest : public ::testing::TestWithParam<OutOfMemoryCase> {};

TEST_P(OutOfMemoryTest, EscapesAndLeavesTheBufferUntouched) {
  test::FakePlatform machine;
  machine.version.version = OsVersion{10, 0, kNt};
  machine.registry.keys[kNtKey]["ProductId"] = kStoredProductId;
  machine.accounts.user.name = "ab";
  machine.accounts.computer.name = "PC1";
  GetParam().arrange(machine);
  test::GuardedBuffer out;

  EXPECT_THROW(GetParam().call(machine.view(), out.data()), std::bad_alloc);
  EXPECT_TRUE(out.Untouched());
  EXPECT_EQ(machine.registry.openKeys, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Points, OutOfMemoryTest,
    ::testing::Values(
        OutOfMemoryCase{"WindowsOpeningKey", CallGetBindingWindows,
                        [](test::FakePlatform& m) { m.registry.throwOnOpen = true; }},
        OutOfMemoryCase{"WindowsFirstQuery", CallGetBindingWindows,
                        [](test::FakePlatform& m) { m.registry.script = {{.throwBadAlloc = true}}; }},
        OutOfMemoryCase{"WindowsSecondQuery", CallGetBindingWindows,
                        [](test::FakePlatform& m) {
                          m.registry.script = {{.status = kErrorMoreData, .reportedSize = 24},
                                               {.throwBadAlloc = true}};
                        }},
        OutOfMemoryCase{"BindingUserName", CallGetBindingUserName,
                        [](test::FakePlatform& m) { m.accounts.user.throwBadAlloc = true; }},
        OutOfMemoryCase{"DisplayUserName", CallGetDisplayUserName,
                        [](test::FakePlatform& m) { m.accounts.user.throwBadAlloc = true; }},
        OutOfMemoryCase{"DisplayComputerName", CallGetDisplayComputerName,
                        [](test::FakePlatform& m) { m.accounts.computer.throwBadAlloc = true; }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv
