// The twelve exports as the host sees them: the export table, the virtual machine flag, and each
// buffer export run end to end over fakes of the platform.

#include "export_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "support/cpuid_table.h"
#include "support/guarded_buffer.h"
#include "support/hex.h"

namespace orv {
namespace {

using test::FakePlatform;
using test::FromHex;
using test::GuardedBuffer;
using ::testing::ElementsAreArray;

constexpr const char* kNtKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct ExpectedExport {
  const char* name;
  std::uint32_t ordinal;
  DeliveryRule rule;
};

// Hosts find the exports by these names and ordinals; the ordinals follow the names'
// alphabetical order.
TEST(ExportTable, TwelveNamesInAlphabeticalOrderWithOrdinalsOneToTwelve) {
  const std::vector<ExpectedExport> expected = {
      {"GetBindingBios", 1, DeliveryRule::Binding},
      {"GetBindingHardDrive", 2, DeliveryRule::Binding},
      {"GetBindingMacAddress", 3, DeliveryRule::Binding},
      {"GetBindingMotherBoard", 4, DeliveryRule::Binding},
      {"GetBindingProcessor", 5, DeliveryRule::Binding},
      {"GetBindingUserName", 6, DeliveryRule::Binding},
      {"GetBindingVideo", 7, DeliveryRule::Binding},
      {"GetBindingWindows", 8, DeliveryRule::Binding},
      {"GetDisplayComputerName", 9, DeliveryRule::Display},
      {"GetDisplayLocalIpV4", 10, DeliveryRule::Display},
      {"GetDisplayUserName", 11, DeliveryRule::Display},
      {"IsVirtualMachine", 12, DeliveryRule::Flag},
  };
  const auto calls = ExportCalls();
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(calls[i].name, expected[i].name);
    EXPECT_EQ(calls[i].ordinal, expected[i].ordinal);
    EXPECT_EQ(calls[i].rule, expected[i].rule);
    const bool isFlag = expected[i].rule == DeliveryRule::Flag;
    EXPECT_EQ(calls[i].withBuffer == nullptr, isFlag);
    EXPECT_EQ(calls[i].flag == nullptr, !isFlag);
  }
}

struct FlagCase {
  const char* name;
  std::uint32_t leaf1Ecx;
  std::uint32_t result;
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class IsVirtualMachineTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(IsVirtualMachineTest, ReturnsTheHypervisorBitOfLeafOneEcx) {
  // Only leaf 1 answers, so a query of the wrong leaf reads as "no hypervisor".
  FakePlatform platform;
  platform.processor.leaves[1] = {0x000906EA, 0x00100800, GetParam().leaf1Ecx, 0xBFEBFBFF};
  EXPECT_EQ(CallIsVirtualMachine(platform.view()), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsVirtualMachineTest,
    ::testing::Values(
        // The mask itself, never reduced to 1.
        FlagCase{"BitSet", 0x80000001, 0x80000000},
        FlagCase{"AllSet", 0xFFFFFFFF, 0x80000000},
        // Every other bit set: none of them counts.
        FlagCase{"BitClear", 0x7FFFFFFF, 0},
        FlagCase{"Zero", 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// A machine on which every source that is built has something to gather.
FakePlatform EverythingAnswers() {
  FakePlatform p;
  p.accounts.user.name = "ab";
  p.accounts.computer.name = "PC1";
  p.version.version = OsVersion{10, 0, 2};
  p.registry.keys[kNtKey]["ProductId"] = Text(std::string("00330-80000-00000-AA123") + '\0');
  p.processor.leaves = test::Leaves({{0x00000000, {0x16, 0x756E6547, 0x6C65746E, 0x49656E69}},
                                     {0x00000001, {0x000906EA, 0x00100800, 0xFFFAFBFF, 0xBFEBFBFF}},
                                     {0x80000000, {0x80000008, 0, 0, 0}},
                                     {0x80000006, {0, 0, 0x01006040, 0}}},
                                    "Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz");
  p.display.Answers("PCI\\VEN_10DE&DEV_1C82&SUBSYS_00000000&REV_A1");
  p.adapters.status = 0;
  p.adapters.records = test::Chained({{.type = 6, .address = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
                                      {.type = 71, .address = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
                                      {.type = 6, .address = {0x02, 0x00, 0x4C, 0x4F, 0x4F, 0x50}}});
  p.sockets.hostNameWrite = Text("pc1");
  p.sockets.firstAddress = Ipv4Address{10, 0, 0, 1};
  p.sockets.text = Text("10.0.0.1");
  p.wmi.machine.wmi.classes = {
      {"Win32_BaseBoard", false, std::nullopt,
       {{{{"Caption", WmiValueKind::Text, u"Base Board"}, {"Manufacturer", WmiValueKind::Text, u"M1"},
          {"Product", WmiValueKind::Text, u"P2"}, {"Status", WmiValueKind::Text, u"OK"}}}}},
      {"Win32_BIOS", false, std::nullopt,
       {{{{"Name", WmiValueKind::Text, u"Default System BIOS"},
          {"Manufacturer", WmiValueKind::Text, u"The Wine Project"}}}}}};
  return p;
}

struct BufferExportCase {
  const char* name;
  BufferExportCall call;
  FakePlatform (*machine)();
  Bytes written;  // bytes 0..n-1 afterwards; the rest keeps the caller's fill
};
void PrintTo(const BufferExportCase& c, std::ostream* os) { *os << c.name; }

FakePlatform NoUserName() {
  FakePlatform p = EverythingAnswers();
  p.accounts.user.name.reset();
  return p;
}
FakePlatform NoComputerName() {
  FakePlatform p = EverythingAnswers();
  p.accounts.computer.name.reset();
  return p;
}
FakePlatform NoProductIdKey() {
  FakePlatform p = EverythingAnswers();
  p.registry.keys.clear();
  return p;
}
FakePlatform NoCpuidAnswers() {
  FakePlatform p = EverythingAnswers();
  p.processor.leaves.clear();
  return p;
}
FakePlatform NoDisplayDevice() {
  FakePlatform p = EverythingAnswers();
  p.display.device.reset();
  return p;
}
FakePlatform EmptyDisplayDeviceId() {
  FakePlatform p = EverythingAnswers();
  p.display.Answers("");
  return p;
}
FakePlatform OnlyWirelessAdapters() {
  FakePlatform p = EverythingAnswers();
  p.adapters.records = test::Chained({{.type = 71, .address = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}}});
  return p;
}
FakePlatform HostNameDoesNotResolve() {
  FakePlatform p = EverythingAnswers();
  p.sockets.firstAddress.reset();
  return p;
}
FakePlatform NoCom() {
  FakePlatform p = EverythingAnswers();
  p.wmi.machine.wmi.com = false;
  return p;
}
FakePlatform UserName31Characters() {
  FakePlatform p = EverythingAnswers();
  p.accounts.user.name = std::string(31, 'u');
  return p;
}
FakePlatform UserName32Characters() {
  FakePlatform p = EverythingAnswers();
  p.accounts.user.name = std::string(32, 'u');
  return p;
}

// Drive 0 answers SMART with identify data whose serial field is WD-WCC4E7654321 and five
// spaces; nothing else opens.
FakePlatform OneSmartDrive() {
  FakePlatform p = EverythingAnswers();
  p.devices.opens = [](const std::string& path, DeviceOpenMode) { return path == "\\\\.\\PhysicalDrive0"; };
  p.devices.answers = [](const std::string&, std::uint32_t code, std::span<const std::uint8_t>,
                         std::span<std::uint8_t> output, std::uint32_t&) {
    if (code == 0x74080 && output.size() == 24) {
      output[3] = 0x01;  // bIDEDeviceMap
      return true;
    }
    if (code != 0x7C088 || output.size() != 528) return false;
    const std::string serial = "WD-WCC4E7654321     ";
    for (std::size_t i = 0; i < serial.size(); ++i) output[16 + 20 + (i ^ 1)] = static_cast<std::uint8_t>(serial[i]);
    return true;
  };
  return p;
}

class BufferExportTest : public ::testing::TestWithParam<BufferExportCase> {};

TEST_P(BufferExportTest, WritesWhatItsSourceGathered) {
  const auto& c = GetParam();
  const FakePlatform machine = c.machine();
  GuardedBuffer out;
  c.call(machine.view(), out.data());
  EXPECT_THAT(out.Prefix(c.written.size()), ElementsAreArray(c.written));
  EXPECT_TRUE(out.UntouchedFrom(c.written.size()));
  EXPECT_EQ(machine.registry.openKeys, 0);
  EXPECT_EQ(machine.sockets.ourRunning, 0);  // every start-up of Windows Sockets released
}

Bytes NameWithZero(std::size_t characters) {
  Bytes b(characters, 'u');
  b.push_back(0x00);
  return b;
}

// Digests are the published SHA-256 of the gathered bytes (sha256sum): 61 62 00 for the user
// name, 00 for a missing ProductId, and the 23 characters, the stored zero and one more zero;
// the 65-byte processor text
// "GenuineIntel146964Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz646256K", the 44-byte
// identifier PCI\VEN_10DE&DEV_1C82&SUBSYS_00000000&REV_A1 without a zero, and the WMI texts
// "Base BoardM1P2OK" and "The Wine ProjectDefault System BIOS" (Manufacturer before Name in the
// firmware list).
INSTANTIATE_TEST_SUITE_P(
    Cases, BufferExportTest,
    ::testing::Values(
        BufferExportCase{"BindingUserName", CallGetBindingUserName, EverythingAnswers,
                         FromHex("969caaeb3626c0d5695eefa6aea53305b312b33d505272adc6cb24450650c243")},
        BufferExportCase{"BindingUserNameFails", CallGetBindingUserName, NoUserName, {}},
        BufferExportCase{"BindingWindows", CallGetBindingWindows, EverythingAnswers,
                         FromHex("e4add9345ef7117e8f4d0a51059632340a52914af90fd2d62b0924624b5f15b5")},
        // Never empty: with no key the single byte 00 is digested.
        BufferExportCase{"BindingWindowsNoKey", CallGetBindingWindows, NoProductIdKey,
                         FromHex("6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d")},
        BufferExportCase{"BindingProcessor", CallGetBindingProcessor, EverythingAnswers,
                         FromHex("04fad7ff7b1a5790022ec47b34683fcef6921970a4dc96bbb0aa7185fa1e2579")},
        // Not on real hardware, where the vendor is always there: an empty text binds nothing.
        BufferExportCase{"BindingProcessorNothingAnswers", CallGetBindingProcessor, NoCpuidAnswers, {}},
        BufferExportCase{"BindingVideo", CallGetBindingVideo, EverythingAnswers,
                         FromHex("807369813ab438ac05a6b18402fd781c4845aed8493567cb208fc0b540627fa1")},
        BufferExportCase{"BindingVideoNoDevice", CallGetBindingVideo, NoDisplayDevice, {}},
        BufferExportCase{"BindingVideoEmptyId", CallGetBindingVideo, EmptyDisplayDeviceId, {}},
        BufferExportCase{"DisplayUserName", CallGetDisplayUserName, EverythingAnswers, {0x61, 0x62, 0x00}},
        BufferExportCase{"DisplayUserName31Characters", CallGetDisplayUserName, UserName31Characters,
                         NameWithZero(31)},
        BufferExportCase{"DisplayUserName32CharactersTooLong", CallGetDisplayUserName, UserName32Characters, {}},
        BufferExportCase{"DisplayUserNameFails", CallGetDisplayUserName, NoUserName, {}},
        BufferExportCase{"DisplayComputerName", CallGetDisplayComputerName, EverythingAnswers, {0x50, 0x43, 0x31}},
        BufferExportCase{"DisplayComputerNameFails", CallGetDisplayComputerName, NoComputerName, {}},
        // sha256sum of the 15 bytes WD-WCC4E7654321.
        BufferExportCase{"BindingHardDrive", CallGetBindingHardDrive, OneSmartDrive,
                         FromHex("5e05af89161c8140d0a32352953d083109dd37ca14f5b6b6c2695ea3a9962ffe")},
        BufferExportCase{"BindingHardDriveNoDrive", CallGetBindingHardDrive, EverythingAnswers, {}},
        // The Ethernet values 0x2B3C4D5E and 0x4C4F4F50, low byte first: 5E 4D 3C 2B 50 4F 4F 4C.
        BufferExportCase{"BindingMacAddress", CallGetBindingMacAddress, EverythingAnswers,
                         FromHex("2f116c2935e834b5e0710e1b1b3f1265f5be0243beb79d96ba275bdddbe2c8a7")},
        BufferExportCase{"BindingMacAddressNoEthernet", CallGetBindingMacAddress, OnlyWirelessAdapters, {}},
        // The text has no terminator: byte 8 onward keeps the caller's fill.
        BufferExportCase{"DisplayLocalIpV4", CallGetDisplayLocalIpV4, EverythingAnswers, Text("10.0.0.1")},
        BufferExportCase{"DisplayLocalIpV4NameDoesNotResolve", CallGetDisplayLocalIpV4, HostNameDoesNotResolve, {}},
        BufferExportCase{"BindingMotherBoard", CallGetBindingMotherBoard, EverythingAnswers,
                         FromHex("9057fb6f6f9deb2257a0ac472a6ccd9dd99a40a4fd249ea82e97fa764d1b126e")},
        BufferExportCase{"BindingMotherBoardNoCom", CallGetBindingMotherBoard, NoCom, {}},
        BufferExportCase{"BindingBios", CallGetBindingBios, EverythingAnswers,
                         FromHex("f3210e3fe7752e95e5b196413dbfea7e7ff8a592b9b22d8c8dde0c4a9d5efa41")},
        BufferExportCase{"BindingBiosNoCom", CallGetBindingBios, NoCom, {}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv
