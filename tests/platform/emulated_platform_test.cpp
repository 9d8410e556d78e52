// The emulated platform must answer as Win32 does, because replayed binding values are only as
// right as the emulation of the buffer sizes and counts the sources depend on.

#include "platform/emulated/emulated_platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "export_calls.h"
#include "sources/display/video_identity.h"
#include "sources/processor/processor_identity.h"
#include "sources/system/computer_name.h"
#include "sources/system/user_name.h"
#include "sources/system/windows_identity.h"
#include "support/hex.h"

namespace orv {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Snapshot WithProductId(Bytes stored, bool isString) {
  Snapshot s;
  s.registry.push_back({std::string(kNtCurrentVersionKey), {{"ProductId", std::move(stored), isString}}});
  return s;
}

struct ProductIdCase {
  const char* name;
  Bytes stored;
  Bytes expected;  // what CollectWindowsIdentity gathers
};

Bytes Repeat(std::size_t n, std::uint8_t b) { return Bytes(n, b); }

Bytes Append(Bytes a, std::initializer_list<std::uint8_t> tail) {
  a.insert(a.end(), tail);
  return a;
}

class ProductIdSizeTest : public testing::TestWithParam<ProductIdCase> {};

TEST_P(ProductIdSizeTest, GathersReportedSizePlusOneZero) {
  const Snapshot snapshot = WithProductId(GetParam().stored, false);
  const EmulatedPlatform platform(snapshot);
  const Platform p = platform.view();
  EXPECT_THAT(CollectWindowsIdentity(p.version, p.registry), ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ProductIdSizeTest,
    testing::Values(
        // An empty value fits the one-byte first query, which succeeds and leaves its zero.
        ProductIdCase{"ZeroBytes", {}, {0x00}},
        // One byte fits the first query too and is taken as it stands, with no extra zero.
        ProductIdCase{"OneByte", {0x41}, {0x41}},
        ProductIdCase{"TwentyThreeBytes", Append(Text("00330-80000-000-AA123"), {'4', 0x00}),
                      Append(Text("00330-80000-000-AA1234"), {0x00, 0x00})},
        ProductIdCase{"ThreeHundredBytes", Repeat(300, 0x37), Append(Repeat(300, 0x37), {0x00})}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(EmulatedRegistryTest, QueryFollowsTheWin32SizeProtocol) {
  const Snapshot snapshot = WithProductId(test::FromHex("01 02 03 04"), false);
  const EmulatedPlatform platform(snapshot);
  const auto key = platform.view().registry.OpenLocalMachineKey(kNtCurrentVersionKey);
  ASSERT_NE(key, nullptr);

  Bytes small(3, 0xEE);
  std::uint32_t size = 3;
  EXPECT_EQ(key->QueryValue("ProductId", small, size), kErrorMoreData);
  EXPECT_EQ(size, 4u);

  Bytes large(6, 0xEE);
  size = 6;
  EXPECT_EQ(key->QueryValue("ProductId", large, size), kErrorSuccess);
  EXPECT_EQ(size, 4u);
  EXPECT_THAT(large, ElementsAreArray(test::FromHex("01 02 03 04 EE EE")));

  size = 6;
  EXPECT_EQ(key->QueryValue("DigitalProductId", large, size), kErrorFileNotFound);
}

TEST(EmulatedRegistryTest, KeyPathsAndValueNamesIgnoreAsciiCase) {
  Snapshot snapshot;
  snapshot.registry.push_back({"software\\MICROSOFT\\windows nt\\CurrentVersion", {{"PRODUCTID", {0x41, 0x00}, true}}});
  const EmulatedPlatform platform(snapshot);
  const Platform p = platform.view();
  EXPECT_THAT(CollectWindowsIdentity(p.version, p.registry), ElementsAreArray({0x41, 0x00, 0x00}));
}

// Only the whole name answers, ignoring the case of ASCII letters only: a listed name that is a
// prefix of the one asked, or longer than it, or differs in a character that merely shares the
// letters' case bit, is another name.
struct NameMatchCase {
  const char* name;
  std::string listed;
  std::string asked;
  bool answers;
};

std::vector<NameMatchCase> NameMatchCases() {
  return {
      {"Same", "ProductId", "ProductId", true},
      {"OtherCase", "pRODUCTiD", "ProductId", true},
      {"ListedIsPrefix", "Product", "ProductId", false},
      {"ListedIsLonger", "ProductIdX", "ProductId", false},
      {"ListedHasTrailingZero", std::string("ProductId") + '\0', "ProductId", false},
      {"EmptyListed", "", "ProductId", false},
      {"AtSignIsNotBacktick", "@", "`", false},
      {"BracketIsNotBrace", "[", "{", false},
      {"DigitsHaveNoCase", "1", "q", false},
  };
}

class NameMatchTest : public testing::TestWithParam<NameMatchCase> {};

TEST_P(NameMatchTest, KeyPath) {
  Snapshot snapshot;
  snapshot.registry.push_back({GetParam().listed, {}});
  const EmulatedPlatform platform(snapshot);
  EXPECT_EQ(platform.view().registry.OpenLocalMachineKey(GetParam().asked) != nullptr, GetParam().answers);
}

TEST_P(NameMatchTest, ValueName) {
  Snapshot snapshot;
  snapshot.registry.push_back({std::string(kNtCurrentVersionKey), {{GetParam().listed, {0x41, 0x00}, true}}});
  const EmulatedPlatform platform(snapshot);
  const auto key = platform.view().registry.OpenLocalMachineKey(kNtCurrentVersionKey);
  ASSERT_NE(key, nullptr);
  Bytes buffer(8, 0);
  std::uint32_t size = 8;
  EXPECT_EQ(key->QueryValue(GetParam().asked, buffer, size),
            GetParam().answers ? kErrorSuccess : kErrorFileNotFound);
}

TEST_P(NameMatchTest, EqualsIgnoringAsciiCaseBothWays) {
  EXPECT_EQ(EqualsIgnoringAsciiCase(GetParam().listed, GetParam().asked), GetParam().answers);
  EXPECT_EQ(EqualsIgnoringAsciiCase(GetParam().asked, GetParam().listed), GetParam().answers);
}

INSTANTIATE_TEST_SUITE_P(Names, NameMatchTest, testing::ValuesIn(NameMatchCases()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(EmulatedRegistryTest, UnlistedKeyDoesNotOpen) {
  const Snapshot snapshot;
  const EmulatedPlatform platform(snapshot);
  EXPECT_EQ(platform.view().registry.OpenLocalMachineKey(kNtCurrentVersionKey), nullptr);
}

TEST(EmulatedVersionTest, FailedCallReadsAsZeroAndPicksTheLegacyKey) {
  Snapshot snapshot;
  snapshot.os.reset();
  snapshot.registry.push_back({std::string(kNtCurrentVersionKey), {{"ProductId", {0x4E, 0x00}, true}}});
  snapshot.registry.push_back({std::string(kLegacyCurrentVersionKey), {{"ProductId", {0x4C, 0x00}, true}}});
  const EmulatedPlatform platform(snapshot);
  const Platform p = platform.view();
  EXPECT_EQ(p.version.ReadVersion(), (OsVersion{0, 0, 0}));
  EXPECT_THAT(CollectWindowsIdentity(p.version, p.registry), ElementsAreArray({0x4C, 0x00, 0x00}));
}

struct NameCase {
  const char* name;
  std::size_t length;
  bool fits;
};

class EmulatedNameTest : public testing::TestWithParam<NameCase> {};

// Both calls get a 256-byte area: 255 characters and the zero fit, 256 do not.
TEST_P(EmulatedNameTest, NameFitsTheAreaWithItsZeroOrTheCallFails) {
  Snapshot snapshot;
  snapshot.userName = Repeat(GetParam().length, 'u');
  snapshot.computerName = Repeat(GetParam().length, 'C');
  const EmulatedPlatform platform(snapshot);
  const Platform p = platform.view();
  const NameArea userName = CollectUserName(p.accounts);
  const NameArea computerName = CollectComputerName(p.accounts);
  const auto user = userName.view();
  const auto computer = computerName.view();
  if (!GetParam().fits) {
    EXPECT_THAT(user, IsEmpty());
    EXPECT_THAT(computer, IsEmpty());
    return;
  }
  EXPECT_THAT(user, ElementsAreArray(Append(Repeat(GetParam().length, 'u'), {0x00})));
  EXPECT_THAT(computer, ElementsAreArray(Repeat(GetParam().length, 'C')));
}

INSTANTIATE_TEST_SUITE_P(Lengths, EmulatedNameTest,
                         testing::Values(NameCase{"Empty", 0, true}, NameCase{"Short", 2, true},
                                         NameCase{"Longest", 255, true}, NameCase{"OneTooLong", 256, false},
                                         NameCase{"FarTooLong", 1000, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(EmulatedNameTest, FailingCallsGiveNothing) {
  const Snapshot snapshot;  // userName and computerName null
  const EmulatedPlatform platform(snapshot);
  EXPECT_THAT(CollectUserName(platform.view().accounts).view(), IsEmpty());
  EXPECT_THAT(CollectComputerName(platform.view().accounts).view(), IsEmpty());
}

TEST(EmulatedProcessorTest, AnswersByLeafAndZerosForUnlistedLeaves) {
  Snapshot snapshot;
  snapshot.cpuid[1] = {0x000906EA, 0x00100800, 0x80000001, 0xBFEBFBFF};
  const EmulatedPlatform platform(snapshot);
  CpuidRegisters regs{.eax = 1};
  platform.view().processor.ExecuteCpuid(regs);
  EXPECT_EQ(regs, (CpuidRegisters{0x000906EA, 0x00100800, 0x80000001, 0xBFEBFBFF}));
  regs = {.eax = 0x80000000, .ebx = 7, .ecx = 0, .edx = 7};
  platform.view().processor.ExecuteCpuid(regs);
  EXPECT_EQ(regs, (CpuidRegisters{}));
  EXPECT_EQ(CallIsVirtualMachine(platform.view()), 0x80000000u);
}

// Forwards to the emulated processor and notes the emulated thread's affinity at each CPUID.
class AffinityWitness final : public Processor {
 public:
  explicit AffinityWitness(const EmulatedProcessor& emulated) : emulated_(emulated) {}
  mutable std::vector<AffinityMask> atCpuid;

  void ExecuteCpuid(CpuidRegisters& regs) const override {
    atCpuid.push_back(emulated_.ThreadAffinity());
    emulated_.ExecuteCpuid(regs);
  }
  std::optional<AffinityMask> ReadProcessAffinity() const override { return emulated_.ReadProcessAffinity(); }
  std::optional<AffinityMask> SetThreadAffinity(AffinityMask mask) const override {
    return emulated_.SetThreadAffinity(mask);
  }

 private:
  const EmulatedProcessor& emulated_;
};

TEST(EmulatedProcessorTest, ReadsPinnedToProcessorZeroAndPutsTheThreadBack) {
  Snapshot snapshot;
  snapshot.cpuid[0] = {0x16, 0x756E6547, 0x6C65746E, 0x49656E69};
  snapshot.cpuid[0x80000000] = {0x80000008, 0, 0, 0};
  const EmulatedPlatform platform(snapshot);
  const AffinityWitness witness(platform.processor());
  ProcessorText text;
  CollectProcessorIdentity(witness, text);
  EXPECT_EQ(witness.atCpuid.size(), 7u);  // leaves 0, 1, 0x80000000, three brand leaves, 0x80000006
  EXPECT_THAT(witness.atCpuid, testing::Each(AffinityMask{1}));
  EXPECT_EQ(platform.processor().ThreadAffinity(), kEmulatedProcessAffinity);
}

// Threads pinning at once through one platform (the replay library's callers do) must each put
// back their own affinity, not one another's.
TEST(EmulatedProcessorTest, APinOnOneThreadLeavesAnotherThreadsAffinityAlone) {
  const Snapshot snapshot;
  const EmulatedPlatform platform(snapshot);
  ASSERT_EQ(platform.processor().SetThreadAffinity(1), kEmulatedProcessAffinity);
  std::optional<AffinityMask> seenElsewhere;
  std::optional<AffinityMask> previousElsewhere;
  std::thread([&] {
    seenElsewhere = platform.processor().ThreadAffinity();
    previousElsewhere = platform.processor().SetThreadAffinity(2);
  }).join();
  EXPECT_EQ(seenElsewhere, kEmulatedProcessAffinity);
  EXPECT_EQ(previousElsewhere, kEmulatedProcessAffinity);
  EXPECT_EQ(platform.processor().SetThreadAffinity(kEmulatedProcessAffinity), AffinityMask{1});
}

TEST(EmulatedProcessorTest, RefusesAnEmptyAffinityAndKeepsTheThreadsOwn) {
  const Snapshot snapshot;
  const EmulatedPlatform platform(snapshot);
  EXPECT_EQ(platform.processor().SetThreadAffinity(0), std::nullopt);
  EXPECT_EQ(platform.processor().ThreadAffinity(), kEmulatedProcessAffinity);
}

struct DisplayCase {
  const char* name;
  std::optional<SnapshotDisplay> display;
  std::string bytes;
};

class EmulatedDisplayTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(EmulatedDisplayTest, AnswersDeviceZeroFromTheSnapshot) {
  Snapshot snapshot;
  snapshot.display = GetParam().display;
  const EmulatedPlatform platform(snapshot);
  VideoIdentity identity;
  CollectVideoIdentity(platform.view().display, identity);
  EXPECT_EQ(std::string(identity.view().begin(), identity.view().end()), GetParam().bytes);
}

// A snapshot made in code can hold more than the field; the emulation cuts it to 128 bytes
// as the field would, and never writes past it.
INSTANTIATE_TEST_SUITE_P(
    Devices, EmulatedDisplayTest,
    testing::Values(DisplayCase{"Identifier", SnapshotDisplay{Text("PCI\\VEN_1002&DEV_73BF"), Text("AMD Radeon"), 5},
                                "PCI\\VEN_1002&DEV_73BF"},
                    DisplayCase{"Longest", SnapshotDisplay{Bytes(127, 'L'), {}, 0}, std::string(127, 'L')},
                    DisplayCase{"LongerThanTheField", SnapshotDisplay{Bytes(300, 'X'), Bytes(300, 'S'), 0},
                                std::string(128, 'X')},
                    DisplayCase{"EmptyIdentifier", SnapshotDisplay{{}, Text("Wine Adapter"), 5}, ""},
                    DisplayCase{"NoDevice", std::nullopt, ""}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orv
