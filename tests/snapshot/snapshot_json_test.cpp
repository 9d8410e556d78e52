// The JSON form of snapshots: what a valid document means (defaults, encodings, order), every
// way a document can be wrong with the exact message, and writing a snapshot back out.

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "snapshot_json.h"

namespace orv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

const std::string kFixtures = std::string(ORV_TEST_DATA_DIR) + "/fixtures/snapshot/";

// A document with the version and the members given.
std::string Doc(const std::string& members) { return "{\"snapshot\": 1, " + members + "}"; }

std::string HexOfSize(std::size_t bytes) { return std::string(bytes * 2, 'A'); }

// One physical drive with the given members besides its number.
std::string Drive(const std::string& members) {
  return Doc(R"("drives": {"physical": [{"number": 0, )" + members + "}]}");
}

Snapshot MustParse(const std::string& json) {
  SnapshotLoadResult r = ParseSnapshot(json);
  EXPECT_TRUE(r.snapshot.has_value()) << r.error;
  EXPECT_EQ(r.error, "");
  return r.snapshot.value_or(Snapshot{});
}

// ---------------------------------------------------------------------------------------------
// Bad documents: each is rejected whole with exactly this message. Rows marked `prefix` come
// from the JSON parser, whose wording after our prefix belongs to nlohmann.

struct BadDocument {
  std::string name;
  std::string json;
  std::string error;
  bool prefix = false;
};

std::vector<BadDocument> BadDocuments() {
  const std::string nt = R"("registry": {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion": )";
  const std::string ntPath = R"(registry["SOFTWARE\Microsoft\Windows NT\CurrentVersion"])";
  return {
      // Not JSON, or not an object.
      {"EmptyInput", "", "document: malformed JSON, parse error at line 1, column 1", true},
      {"NotJson", "snapshot 1", "document: malformed JSON, parse error at line 1, column 1", true},
      {"TrailingText", R"({"snapshot": 1} x)", "document: malformed JSON", true},
      {"CommentsAreNotJson", "// recorded\n{\"snapshot\": 1}", "document: malformed JSON", true},
      {"ZeroByteAfterDocument", std::string("{\"snapshot\": 1}\0x", 17), "document: malformed JSON, a zero byte at offset 15"},
      {"ZeroByteInString", std::string("{\"snapshot\": 1, \"userName\": \"a\0\"}", 33),
       "document: malformed JSON, a zero byte at offset 30"},
      {"TopLevelArray", "[1]", "document: expected an object, found an array"},
      {"TopLevelNull", "null", "document: expected an object, found null"},
      {"TruncatedInObject", R"({"snapshot": 1, "os": {"major": 6)", "os: malformed JSON", true},
      {"TruncatedInString", R"({"snapshot": 1, "userName": "ab)", "userName: malformed JSON", true},
      {"LoneHighSurrogate", Doc(R"("userName": "\ud800")"), "userName: malformed JSON", true},
      {"LoneLowSurrogate", Doc(R"("userName": "\udc00")"), "userName: malformed JSON", true},
      {"HighSurrogateThenLetter", Doc(R"("userName": "\ud83dA")"), "userName: malformed JSON", true},
      {"RawByteNotUtf8", Doc("\"userName\": \"\xE9\""), "userName: malformed JSON", true},
      {"UnescapedControlCharacter", Doc("\"userName\": \"a\tb\""), "userName: malformed JSON", true},
      {"DuplicateMember", R"({"snapshot": 1, "snapshot": 1})", "snapshot: duplicate member"},
      {"DuplicateRegistryValue", Doc(nt + R"({"ProductId": "a", "ProductId": "b"}})"),
       ntPath + R"(["ProductId"]: duplicate member)"},
      // Version.
      {"VersionMissing", "{}", "snapshot: required member missing"},
      {"VersionNameIsCaseSensitive", R"({"Snapshot": 1})", "snapshot: required member missing"},
      {"VersionTwo", R"({"snapshot": 2})", "snapshot: unsupported format version 2 (supported: 1)"},
      {"VersionZero", R"({"snapshot": 0})", "snapshot: unsupported format version 0 (supported: 1)"},
      {"VersionAsString", R"({"snapshot": "1"})", "snapshot: expected a number, found a string"},
      // Numbers.
      {"Negative", Doc(R"("os": {"major": -1})"), "os.major: out of range 0 to 4294967295"},
      {"TwoToThe32", Doc(R"("os": {"major": 4294967296})"), "os.major: out of range 0 to 4294967295"},
      {"TwoToThe64", Doc(R"("os": {"minor": 18446744073709551616})"), "os.minor: out of range 0 to 4294967295"},
      {"HugeNegative", Doc(R"("os": {"minor": -18446744073709551617})"), "os.minor: out of range 0 to 4294967295"},
      {"BeyondDouble", Doc(R"("os": {"major": 1e400})"), "os.major: number out of range: 1e400"},
      {"Fraction", Doc(R"("os": {"major": 1.5})"), "os.major: not an integer"},
      {"FractionNearRangeEnd", Doc(R"("os": {"major": 4294967295.5})"), "os.major: not an integer"},
      {"WholeFloatBeyondRange", Doc(R"("os": {"major": 4.294967296e9})"), "os.major: out of range 0 to 4294967295"},
      {"NumberAsString", Doc(R"("os": {"major": "10"})"), "os.major: expected a number, found a string"},
      {"OsArray", Doc(R"("os": [10, 0])"), "os: expected an object or null, found an array"},
      // Top-level members.
      {"CodePage437", Doc(R"("ansiCodePage": 437)"), "ansiCodePage: unsupported code page 437 (supported: 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 65001)"},
      {"CodePageNull", Doc(R"("ansiCodePage": null)"), "ansiCodePage: expected a number, found null"},
      {"CommentNotString", Doc(R"("comment": 7)"), "comment: expected a string, found a number"},
      // The sections a recording names.
      {"RecordedNotArray", Doc(R"("recorded": "os")"), "recorded: expected an array, found a string"},
      {"RecordedNumber", Doc(R"("recorded": ["os", 1])"), "recorded[1]: expected a string, found a number"},
      {"RecordedUnknownSection", Doc(R"("recorded": ["os", "display0"])"), R"(recorded[1]: unknown section "display0")"},
      {"RecordedNameIsCaseSensitive", Doc(R"("recorded": ["OS"])"), R"(recorded[0]: unknown section "OS")"},
      {"RecordedNotASection", Doc(R"("recorded": ["comment"])"), R"(recorded[0]: unknown section "comment")"},
      {"RecordedTwice", Doc(R"("recorded": ["cpuid", "os", "cpuid"])"), R"(recorded[2]: section "cpuid" is listed twice)"},
      {"MemberOfUnrecordedSection", Doc(R"("recorded": ["os"], "os": null, "display": null)"),
       R"(display: present, but "recorded" does not name this section)"},
      {"CodePageOfUnrecordedSection", Doc(R"("recorded": [], "ansiCodePage": 1252)"),
       R"(ansiCodePage: present, but "recorded" does not name this section)"},
      {"UserNameNumber", Doc(R"("userName": 5)"), "userName: expected a string or null, found a number"},
      {"UserNameAboveLatin1", Doc(R"("userName": "ab\u0100")"), "userName: character U+0100 at index 2 is above U+00FF"},
      {"ComputerNameEmoji", Doc(R"("computerName": "\ud83d\ude00")"),
       "computerName: character U+1F600 at index 0 is above U+00FF"},
      // Registry.
      {"RegistryArray", Doc(R"("registry": [])"), "registry: expected an object, found an array"},
      {"RegistryNull", Doc(R"("registry": null)"), "registry: expected an object, found null"},
      {"RegistryKeyNotObject", Doc(nt + R"("x"})"), ntPath + ": expected an object, found a string"},
      {"RegistryValueNumber", Doc(nt + R"({"ProductId": 5}})"),
       ntPath + R"(["ProductId"]: expected a string or an object {"hex": ...}, found a number)"},
      {"RegistryValueNull", Doc(nt + R"({"ProductId": null}})"),
       ntPath + R"(["ProductId"]: expected a string or an object {"hex": ...}, found null)"},
      {"RegistryHexMissing", Doc(nt + R"({"DigitalProductId": {"bin": "00"}}})"),
       ntPath + R"(["DigitalProductId"].hex: required member missing)"},
      {"RegistryHexOdd", Doc(nt + R"({"DigitalProductId": {"hex": "A40"}}})"),
       ntPath + R"(["DigitalProductId"].hex: odd number of hex digits)"},
      {"RegistryHexSeparator", Doc(nt + R"({"DigitalProductId": {"hex": "A4 00"}}})"),
       ntPath + R"(["DigitalProductId"].hex: not a hex digit at index 2)"},
      {"RegistryTextAboveLatin1", Doc(nt + R"({"ProductId": "\u20ac"}})"),
       ntPath + R"(["ProductId"]: character U+20AC at index 0 is above U+00FF)"},
      // Sockets.
      {"SocketsStartupString", Doc(R"("sockets": {"startup": "yes"})"), "sockets.startup: expected a boolean, found a string"},
      {"SocketsHostNameAboveLatin1", Doc(R"("sockets": {"hostName": "\u0141odz"})"),
       "sockets.hostName: character U+0141 at index 0 is above U+00FF"},
      {"SocketsAddressesString", Doc(R"("sockets": {"addresses": "10.0.0.1"})"),
       "sockets.addresses: expected an array or null, found a string"},
      {"SocketsAddressNumber", Doc(R"("sockets": {"addresses": ["10.0.0.1", 167772161]})"),
       "sockets.addresses[1]: expected a string, found a number"},
      {"SocketsAddressLeadingZero", Doc(R"("sockets": {"addresses": ["10.0.0.1", "10.0.0.01"]})"),
       "sockets.addresses[1]: not a dotted IPv4 address (a.b.c.d, each 0 to 255, no leading zeros)"},
      // Adapters.
      {"AdaptersListObject", Doc(R"("adapters": {"list": {}})"), "adapters.list: expected an array, found an object"},
      {"AdapterNotObject", Doc(R"("adapters": {"list": ["001A2B3C4D5E"]})"),
       "adapters.list[0]: expected an object, found a string"},
      {"AdapterTypeMissing", Doc(R"("adapters": {"list": [{"address": "001A2B3C4D5E"}]})"),
       "adapters.list[0].type: required member missing"},
      {"AdapterAddressMissing", Doc(R"("adapters": {"list": [{"type": 6}]})"),
       "adapters.list[0].address: required member missing"},
      {"AdapterAddressNineBytes",
       Doc(R"("adapters": {"list": [{"type": 6, "address": ""}, {"type": 6, "address": "001A2B3C4D5E6F7081"}]})"),
       "adapters.list[1].address: at most 8 bytes, found 9"},
      {"AdapterDescriptionNumber", Doc(R"("adapters": {"list": [{"type": 6, "address": "", "description": 1}]})"),
       "adapters.list[0].description: expected a string, found a number"},
      {"AdaptersResultNegative", Doc(R"("adapters": {"result": -1})"), "adapters.result: out of range 0 to 4294967295"},
      // Display.
      {"DisplayString", Doc(R"("display": "PCI\\VEN_0000")"), "display: expected an object or null, found a string"},
      {"DisplayDeviceId128", Doc(R"("display": {"deviceId": ")" + std::string(128, 'D') + "\"}"),
       "display.deviceId: at most 127 bytes, found 128"},
      {"DisplayStateFlagsFraction", Doc(R"("display": {"stateFlags": 0.5})"), "display.stateFlags: not an integer"},
      // Processor.
      {"CpuidArray", Doc(R"("cpuid": [])"), "cpuid: expected an object, found an array"},
      {"CpuidLeafSevenDigits", Doc(R"("cpuid": {"0000001": ["0", "0", "0", "0"]})"),
       "cpuid.0000001: leaf must be exactly 8 hex digits"},
      {"CpuidLeafNotHex", Doc(R"("cpuid": {"0000000G": []})"), "cpuid.0000000G: leaf must be exactly 8 hex digits"},
      {"CpuidLeafTwiceByCase",
       Doc(R"("cpuid": {"8000000a": ["00000000", "00000000", "00000000", "00000000"], "8000000A": []})"),
       "cpuid.8000000A: leaf 8000000A is listed twice"},
      {"CpuidValueObject", Doc(R"("cpuid": {"00000001": {}})"), "cpuid.00000001: expected an array, found an object"},
      {"CpuidThreeRegisters", Doc(R"("cpuid": {"00000001": ["000906EA", "00100800", "7FFAFBFF"]})"),
       "cpuid.00000001: expected 4 registers [eax, ebx, ecx, edx], found 3"},
      {"CpuidRegisterSevenDigits", Doc(R"("cpuid": {"00000001": ["000906EA", "00100800", "7FFAFBF", "BFEBFBFF"]})"),
       "cpuid.00000001[2]: not a register: exactly 8 hex digits expected"},
      {"CpuidRegisterPrefixed", Doc(R"("cpuid": {"00000001": ["0x0906EA", "00100800", "7FFAFBFF", "BFEBFBFF"]})"),
       "cpuid.00000001[0]: not a register: exactly 8 hex digits expected"},
      {"CpuidRegisterNumber", Doc(R"("cpuid": {"00000001": [1, "00100800", "7FFAFBFF", "BFEBFBFF"]})"),
       "cpuid.00000001[0]: expected a string, found a number"},
      // WMI.
      {"WmiComString", Doc(R"("wmi": {"com": "true"})"), "wmi.com: expected a boolean, found a string"},
      {"WmiClassesArray", Doc(R"("wmi": {"classes": []})"), "wmi.classes: expected an object, found an array"},
      {"WmiClassNotObject", Doc(R"("wmi": {"classes": {"Win32_BIOS": []}})"),
       "wmi.classes.Win32_BIOS: expected an object, found an array"},
      {"WmiClassNameWithSpace", Doc(R"("wmi": {"classes": {"My Class": {"queryFails": 1}}})"),
       R"(wmi.classes["My Class"].queryFails: expected a boolean, found a number)"},
      {"WmiNextFailsAfterNegative", Doc(R"("wmi": {"classes": {"Win32_BIOS": {"nextFailsAfter": -1}}})"),
       "wmi.classes.Win32_BIOS.nextFailsAfter: out of range 0 to 4294967295"},
      {"WmiNextFailsAfterNull", Doc(R"("wmi": {"classes": {"Win32_BIOS": {"nextFailsAfter": null}}})"),
       "wmi.classes.Win32_BIOS.nextFailsAfter: expected a number, found null"},
      {"WmiObjectsObject", Doc(R"("wmi": {"classes": {"Win32_BIOS": {"objects": {}}}})"),
       "wmi.classes.Win32_BIOS.objects: expected an array, found an object"},
      {"WmiObjectNotObject", Doc(R"("wmi": {"classes": {"Win32_BIOS": {"objects": ["x"]}}})"),
       "wmi.classes.Win32_BIOS.objects[0]: expected an object, found a string"},
      {"WmiPropertyArray", Doc(R"("wmi": {"classes": {"Win32_BaseBoard": {"objects": [{}, {"SerialNumber": ["A"]}]}}})"),
       R"(wmi.classes.Win32_BaseBoard.objects[1].SerialNumber: expected a string, an object {"utf16": ...}, null, a number or a boolean, found an array)"},
      // A lone surrogate has its own form; as an escape inside a string it stays malformed JSON.
      {"WmiLoneSurrogateEscape", Doc(R"("wmi": {"classes": {"Win32_BIOS": {"objects": [{"Name": "x\ud800y"}]}}})"),
       "wmi.classes.Win32_BIOS.objects[0].Name: malformed JSON", true},
      {"WmiUtf16Missing", Doc(R"("wmi": {"classes": {"Win32_BIOS": {"objects": [{"Name": {"hex": "00"}}]}}})"),
       "wmi.classes.Win32_BIOS.objects[0].Name.utf16: required member missing"},
      {"WmiUtf16NotString", Doc(R"("wmi": {"classes": {"Win32_BIOS": {"objects": [{"Name": {"utf16": 120}}]}}})"),
       "wmi.classes.Win32_BIOS.objects[0].Name.utf16: expected a string, found a number"},
      {"WmiUtf16TwoDigits", Doc(R"("wmi": {"classes": {"Win32_BIOS": {"objects": [{"Name": {"utf16": "78"}}]}}})"),
       "wmi.classes.Win32_BIOS.objects[0].Name.utf16: not 4 hex digits per UTF-16 code unit"},
      {"WmiUtf16FiveDigits", Doc(R"("wmi": {"classes": {"Win32_BIOS": {"objects": [{"Name": {"utf16": "D8000"}}]}}})"),
       "wmi.classes.Win32_BIOS.objects[0].Name.utf16: not 4 hex digits per UTF-16 code unit"},
      {"WmiUtf16NotHex", Doc(R"("wmi": {"classes": {"Win32_BIOS": {"objects": [{"Name": {"utf16": "00x8"}}]}}})"),
       "wmi.classes.Win32_BIOS.objects[0].Name.utf16: not a hex digit at index 2"},
      // Drives.
      {"DrivesArray", Doc(R"("drives": [])"), "drives: expected an object, found an array"},
      {"PhysicalNotArray", Doc(R"("drives": {"physical": {}})"), "drives.physical: expected an array, found an object"},
      {"ScsiNotArray", Doc(R"("drives": {"scsi": null})"), "drives.scsi: expected an array, found null"},
      {"DriveNumberMissing", Doc(R"("drives": {"physical": [{}]})"), "drives.physical[0].number: required member missing"},
      {"DriveNumber16", Doc(R"("drives": {"physical": [{"number": 16}]})"), "drives.physical[0].number: out of range 0 to 15"},
      {"DriveNumberTwice", Doc(R"("drives": {"physical": [{"number": 0}, {"number": 0}]})"),
       "drives.physical[1].number: drive 0 is already listed at drives.physical[0]"},
      {"AccessUnknown", Drive(R"("access": "admin")"),
       R"(drives.physical[0].access: expected "readWrite", "queryOnly" or "none")"},
      {"AccessIsCaseSensitive", Drive(R"("access": "ReadWrite")"),
       R"(drives.physical[0].access: expected "readWrite", "queryOnly" or "none")"},
      {"SmartVersionNumber", Drive(R"("smartVersion": 1)"),
       "drives.physical[0].smartVersion: expected an object or null, found a number"},
      {"SmartVersionMapMissing", Drive(R"("smartVersion": {})"),
       "drives.physical[0].smartVersion.ideDeviceMap: required member missing"},
      {"SmartVersionMap256", Drive(R"("smartVersion": {"ideDeviceMap": 256})"),
       "drives.physical[0].smartVersion.ideDeviceMap: out of range 0 to 255"},
      {"IdentifyOddOnThirdDrive",
       Doc(R"("drives": {"physical": [{"number": 0}, {"number": 1}, {"number": 2, "identify": {"EC": "ABC"}}]})"),
       "drives.physical[2].identify.EC: odd number of hex digits"},
      {"IdentifyArray", Drive(R"("identify": ["EC"])"), "drives.physical[0].identify: expected an object, found an array"},
      {"Identify510Bytes", Drive(R"("identify": {"EC": ")" + HexOfSize(510) + "\"}"),
       "drives.physical[0].identify.EC: identify data must be exactly 512 bytes, found 510"},
      {"PacketIdentify513Bytes", Drive(R"("identify": {"A1": ")" + HexOfSize(513) + "\"}"),
       "drives.physical[0].identify.A1: identify data must be exactly 512 bytes, found 513"},
      {"IdentifyNull", Drive(R"("identify": {"EC": null})"), "drives.physical[0].identify.EC: expected a string, found null"},
      {"FallbackShort", Drive(R"("fallbackIdentify": "0040")"),
       "drives.physical[0].fallbackIdentify: identify data must be exactly 512 bytes, found 2"},
      {"FallbackNumber", Drive(R"("fallbackIdentify": 0)"),
       "drives.physical[0].fallbackIdentify: expected a hex string or null, found a number"},
      {"StorageDescriptor10001Bytes", Drive(R"("storageDescriptor": ")" + HexOfSize(10001) + "\""),
       "drives.physical[0].storageDescriptor: at most 10000 bytes, found 10001"},
      {"StorageDescriptorBadDigit", Drive(R"("storageDescriptor": "28z0")"),
       "drives.physical[0].storageDescriptor: not a hex digit at index 2"},
      {"ScsiPortMissing", Doc(R"("drives": {"scsi": [{"targets": {}}]})"), "drives.scsi[0].port: required member missing"},
      {"ScsiPort16", Doc(R"("drives": {"scsi": [{"port": 16}]})"), "drives.scsi[0].port: out of range 0 to 15"},
      {"ScsiPortTwice", Doc(R"("drives": {"scsi": [{"port": 1}, {"port": 2}, {"port": 1}]})"),
       "drives.scsi[2].port: port 1 is already listed at drives.scsi[0]"},
      {"ScsiTargetsArray", Doc(R"("drives": {"scsi": [{"port": 0, "targets": []}]})"),
       "drives.scsi[0].targets: expected an object, found an array"},
      {"ScsiTarget511Bytes", Doc(R"("drives": {"scsi": [{"port": 0, "targets": {"1": ")" + HexOfSize(511) + "\"}}]}"),
       "drives.scsi[0].targets.1: identify data must be exactly 512 bytes, found 511"},
      // An unknown member is not read, but it must still be JSON that can be held.
      {"UnknownMemberBeyondDouble", Doc(R"("future": {"x": [1e400]})"), "future.x[0]: number out of range: 1e400"},
  };
}

// ctest lists a case by its name rather than by its bytes.
void PrintTo(const BadDocument& c, std::ostream* os) { *os << c.name; }

class BadDocumentTest : public testing::TestWithParam<BadDocument> {};

TEST_P(BadDocumentTest, IsRejectedWithItsPathAndMessage) {
  const BadDocument& c = GetParam();
  const SnapshotLoadResult r = ParseSnapshot(c.json);
  EXPECT_FALSE(r.snapshot.has_value());
  if (c.prefix) {
    EXPECT_THAT(r.error, StartsWith(c.error));
  } else {
    EXPECT_EQ(r.error, c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDocumentTest, testing::ValuesIn(BadDocuments()),
                         [](const auto& p) { return std::string(p.param.name); });

// Dotted addresses are strict: inet_addr would read "010" as octal and "1.2" as 1.0.0.2.
TEST(DottedAddressTest, RejectsEveryLooseForm) {
  const char* const kBad[] = {"256.0.0.1", "1.2.3",     "1.2.3.4.5", "1..2.3",   "1.2.3.4.", ".1.2.3.4",
                              "+1.2.3.4",  " 1.2.3.4",  "1.2.3.4 ",  "1000.0.0.1", "0x1.2.3.4", "01.2.3.4",
                              "00.0.0.0",  "1.2.3.-4",  "",          "a.b.c.d",  "1,2,3,4",  "１.2.3.4"};
  for (const char* text : kBad) {
    SCOPED_TRACE(text);
    const SnapshotLoadResult r = ParseSnapshot(Doc(std::string(R"("sockets": {"addresses": [")") + text + "\"]}"));
    EXPECT_EQ(r.error, "sockets.addresses[0]: not a dotted IPv4 address (a.b.c.d, each 0 to 255, no leading zeros)");
  }
}

TEST(DottedAddressTest, KeepsResolverOrderAndBounds) {
  const Snapshot s = MustParse(Doc(R"("sockets": {"addresses": ["255.255.255.255", "0.0.0.0", "10.0.20.1"]})"));
  ASSERT_TRUE(s.sockets.addresses.has_value());
  EXPECT_THAT(*s.sockets.addresses,
              ElementsAre(std::array<std::uint8_t, 4>{255, 255, 255, 255}, std::array<std::uint8_t, 4>{0, 0, 0, 0},
                          std::array<std::uint8_t, 4>{10, 0, 20, 1}));
}

// Any parser nesting limit must be ours and reported, not a stack overflow in a recursive walk.
TEST(NestingTest, SixtyFourLevelsReadAndTheSixtyFifthIsReported) {
  const auto nested = [](int arrays) {
    return Doc("\"future\": " + std::string(static_cast<std::size_t>(arrays), '[') +
               std::string(static_cast<std::size_t>(arrays), ']'));
  };
  // The top object is level 1, so 63 arrays make 64 levels.
  EXPECT_TRUE(ParseSnapshot(nested(63)).snapshot.has_value());
  std::string path = "future";
  for (int i = 0; i < 63; ++i) path += "[0]";
  EXPECT_EQ(ParseSnapshot(nested(64)).error, path + ": nesting deeper than 64 levels");
  EXPECT_EQ(ParseSnapshot(nested(100000)).error, path + ": nesting deeper than 64 levels");
}

// ---------------------------------------------------------------------------------------------
// Defaults.

TEST(DefaultsTest, AlmostEmptySnapshotTakesEveryDefault) {
  const Snapshot s = MustParse(R"({"snapshot": 1})");
  EXPECT_EQ(s.ansiCodePage, 1252u);
  ASSERT_TRUE(s.os.has_value());
  EXPECT_EQ(*s.os, (OsVersion{10, 0, 2}));
  EXPECT_EQ(s.userName, std::nullopt);
  EXPECT_EQ(s.computerName, std::nullopt);
  EXPECT_TRUE(s.registry.empty());
  EXPECT_TRUE(s.sockets.startup);
  EXPECT_FALSE(s.sockets.hostStarted);
  EXPECT_EQ(s.sockets.hostName, std::nullopt);
  EXPECT_EQ(s.sockets.addresses, std::nullopt);
  EXPECT_EQ(s.adapters.result, std::nullopt);
  EXPECT_TRUE(s.adapters.list.empty());
  EXPECT_EQ(s.display, std::nullopt);
  EXPECT_TRUE(s.cpuid.empty());
  EXPECT_TRUE(s.wmi.com);
  EXPECT_TRUE(s.wmi.connect);
  EXPECT_TRUE(s.wmi.blanket);
  EXPECT_TRUE(s.wmi.classes.empty());
  EXPECT_TRUE(s.drives.physical.empty());
  EXPECT_TRUE(s.drives.scsi.empty());
  EXPECT_EQ(s.comment, std::nullopt);
}

TEST(DefaultsTest, MembersOfGivenObjectsDefaultOneByOne) {
  const Snapshot s = MustParse(Doc(R"("os": {"minor": 3}, "sockets": {"hostStarted": true}, "display": {},
      "wmi": {"connect": false, "classes": {"Win32_BIOS": {}}},
      "drives": {"physical": [{"number": 3}], "scsi": [{"port": 2}]})"));
  // Inside a given `os` the major version defaults to 0, not to the 10 of an absent `os`.
  EXPECT_EQ(s.os, (OsVersion{0, 3, 2}));
  EXPECT_TRUE(s.sockets.startup);
  EXPECT_TRUE(s.sockets.hostStarted);
  ASSERT_TRUE(s.display.has_value());
  EXPECT_TRUE(s.display->deviceId.empty());
  EXPECT_TRUE(s.display->deviceString.empty());
  EXPECT_EQ(s.display->stateFlags, 0u);
  EXPECT_TRUE(s.wmi.com);
  EXPECT_FALSE(s.wmi.connect);
  EXPECT_TRUE(s.wmi.blanket);
  ASSERT_EQ(s.wmi.classes.size(), 1u);
  EXPECT_FALSE(s.wmi.classes[0].queryFails);
  EXPECT_EQ(s.wmi.classes[0].nextFailsAfter, std::nullopt);
  EXPECT_TRUE(s.wmi.classes[0].objects.empty());
  ASSERT_EQ(s.drives.physical.size(), 1u);
  const SnapshotPhysicalDrive& d = s.drives.physical[0];
  EXPECT_EQ(d.number, 3u);
  EXPECT_EQ(d.access, SnapshotDriveAccess::ReadWrite);
  EXPECT_EQ(d.smartIdeDeviceMap, std::nullopt);
  EXPECT_EQ(d.identifyDevice, std::nullopt);
  EXPECT_EQ(d.identifyPacketDevice, std::nullopt);
  EXPECT_EQ(d.fallbackIdentify, std::nullopt);
  EXPECT_EQ(d.storageDescriptor, std::nullopt);
  ASSERT_EQ(s.drives.scsi.size(), 1u);
  EXPECT_EQ(s.drives.scsi[0].port, 2u);
  EXPECT_EQ(s.drives.scsi[0].targets[0], std::nullopt);
  EXPECT_EQ(s.drives.scsi[0].targets[1], std::nullopt);
}

TEST(DefaultsTest, NullMeansTheCallFails) {
  const Snapshot s = MustParse(Doc(R"("os": null, "userName": null, "sockets": {"hostName": null, "addresses": null},
      "display": null, "drives": {"physical": [{"number": 0, "smartVersion": null, "storageDescriptor": null}]})"));
  EXPECT_EQ(s.os, std::nullopt);
  EXPECT_EQ(s.userName, std::nullopt);
  EXPECT_EQ(s.sockets.hostName, std::nullopt);
  EXPECT_EQ(s.sockets.addresses, std::nullopt);
  EXPECT_EQ(s.display, std::nullopt);
  EXPECT_EQ(s.drives.physical[0].smartIdeDeviceMap, std::nullopt);
  EXPECT_EQ(s.drives.physical[0].storageDescriptor, std::nullopt);
}

// Some JSON writers put every number in floating-point form; a whole value reads as its integer.
TEST(NumbersTest, WholeNumbersWithFractionOrExponentAreIntegers) {
  const Snapshot s = MustParse(R"({"snapshot": 1.0, "os": {"major": 1e1, "minor": 0.0, "platformId": 2.0},
      "drives": {"physical": [{"number": 1.5e1}]}})");
  EXPECT_EQ(s.os, (OsVersion{10, 0, 2}));
  EXPECT_EQ(s.drives.physical[0].number, 15u);
}

TEST(DefaultsTest, EmptyAddressListIsAHostEntryWithoutAddresses) {
  const Snapshot s = MustParse(Doc(R"("sockets": {"addresses": []})"));
  ASSERT_TRUE(s.sockets.addresses.has_value());
  EXPECT_TRUE(s.sockets.addresses->empty());
}

struct FallbackCase {
  const char* name;
  const char* members;  // of drive 0, besides its number
  std::optional<std::uint8_t> firstByte;  // of fallbackIdentify; nullopt: none
};

const std::string kIdentifyEc = "11" + std::string(1022, '0');
const std::string kIdentifyOther = "22" + std::string(1022, '0');

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class FallbackIdentifyTest : public testing::TestWithParam<FallbackCase> {};

TEST_P(FallbackIdentifyTest, DefaultsToTheEcEntry) {
  std::string members = GetParam().members;
  for (auto [token, hex] : {std::pair{std::string("EC_DATA"), kIdentifyEc}, std::pair{std::string("OTHER_DATA"), kIdentifyOther}}) {
    for (auto at = members.find(token); at != std::string::npos; at = members.find(token)) members.replace(at, token.size(), hex);
  }
  const Snapshot s = MustParse(Drive(members));
  const auto& fallback = s.drives.physical.at(0).fallbackIdentify;
  if (!GetParam().firstByte) {
    EXPECT_EQ(fallback, std::nullopt);
  } else {
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(fallback->size(), 512u);
    EXPECT_EQ(fallback->front(), *GetParam().firstByte);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FallbackIdentifyTest,
                         testing::Values(FallbackCase{"AbsentTakesEc", R"("identify": {"EC": "EC_DATA"})", 0x11},
                                         FallbackCase{"AbsentWithoutEcIsNone", R"("identify": {"A1": "OTHER_DATA"})", std::nullopt},
                                         FallbackCase{"NullIsNoneEvenWithEc", R"("identify": {"EC": "EC_DATA"}, "fallbackIdentify": null)", std::nullopt},
                                         FallbackCase{"GivenWins", R"("identify": {"EC": "EC_DATA"}, "fallbackIdentify": "OTHER_DATA")", 0x22},
                                         FallbackCase{"GivenWithoutEc", R"("fallbackIdentify": "OTHER_DATA")", 0x22}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// Encodings.

struct ByteTextCase {
  const char* name;
  const char* json;  // the JSON string literal, quotes included
  Bytes bytes;
};

void PrintTo(const ByteTextCase& c, std::ostream* os) { *os << c.name; }

class ByteTextTest : public testing::TestWithParam<ByteTextCase> {};

TEST_P(ByteTextTest, EachCharacterIsOneByte) {
  const Snapshot s = MustParse(Doc(std::string("\"userName\": ") + GetParam().json));
  ASSERT_TRUE(s.userName.has_value());
  EXPECT_EQ(*s.userName, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ByteTextTest,
    testing::Values(ByteTextCase{"Ascii", R"("ab")", {0x61, 0x62}},
                    ByteTextCase{"Empty", R"("")", {}},
                    ByteTextCase{"EscapedLatin1", R"("Jos\u00e9")", {0x4A, 0x6F, 0x73, 0xE9}},
                    ByteTextCase{"RawUtf8Latin1", "\"Jos\xC3\xA9\"", {0x4A, 0x6F, 0x73, 0xE9}},
                    ByteTextCase{"EscapedZero", R"("a\u0000b")", {0x61, 0x00, 0x62}},
                    ByteTextCase{"FirstAndLastLatin1", R"("\u0080\u00ff")", {0x80, 0xFF}},
                    ByteTextCase{"ShortEscapes", R"("\t\n\\\"\/")", {0x09, 0x0A, 0x5C, 0x22, 0x2F}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RegistryValueTest, TextIsStoredWithItsZeroAndHexExactly) {
  const Snapshot s = MustParse(Doc(R"("registry": {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion": {
      "ProductId": "00330-80000-00000-AA123", "Empty": "", "DigitalProductId": {"hex": "a4Bc00"}, "None": {"hex": ""}}})"));
  ASSERT_EQ(s.registry.size(), 1u);
  EXPECT_EQ(s.registry[0].path, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
  const auto& v = s.registry[0].values;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].name, "ProductId");
  EXPECT_EQ(v[0].stored.size(), 24u);  // the format's own example: 23 characters and the zero
  EXPECT_EQ(v[0].stored.back(), 0);
  EXPECT_TRUE(v[0].isString);
  EXPECT_EQ(v[1].stored, (Bytes{0x00}));
  EXPECT_TRUE(v[1].isString);
  EXPECT_EQ(v[2].stored, (Bytes{0xA4, 0xBC, 0x00}));
  EXPECT_FALSE(v[2].isString);
  EXPECT_EQ(v[3].stored, Bytes{});
  EXPECT_FALSE(v[3].isString);
}

TEST(AdapterTest, ShortAddressesArePaddedToEightBytes) {
  const Snapshot s = MustParse(Doc(R"("adapters": {"result": 232, "list": [
      {"type": 6, "address": "0a1B2c3D4e5F"}, {"type": 23, "address": ""}, {"type": 71, "address": "0102030405060708"}]})"));
  EXPECT_EQ(s.adapters.result, 232u);
  ASSERT_EQ(s.adapters.list.size(), 3u);
  EXPECT_EQ(s.adapters.list[0].type, 6u);
  EXPECT_THAT(s.adapters.list[0].address, ElementsAre(0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0, 0));
  EXPECT_THAT(s.adapters.list[1].address, ElementsAre(0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_THAT(s.adapters.list[2].address, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
}

TEST(CpuidTest, LeavesAndRegistersReadMostSignificantDigitFirstInEitherCase) {
  const Snapshot s = MustParse(Doc(R"("cpuid": {"8000000a": ["0000000F", "abcdef01", "00000000", "FFFFFFFF"]})"));
  ASSERT_EQ(s.cpuid.count(0x8000000A), 1u);
  EXPECT_EQ(s.cpuid.at(0x8000000A), (CpuidRegisters{0x0000000F, 0xABCDEF01, 0, 0xFFFFFFFF}));
}

TEST(WmiTest, TextsBecomeUtf16AndOtherValuesKeepTheirKind) {
  const Snapshot s = MustParse(Doc(R"("wmi": {"com": false, "blanket": false, "classes": {"Win32_BaseBoard": {
      "queryFails": true, "nextFailsAfter": 1, "objects": [
        {"Product": "Caf\u00e9 \ud83d\ude00 \u4e2d", "SerialNumber": null, "PoweredOn": true, "Depth": 2.5, "Empty": ""}]}}})"));
  EXPECT_FALSE(s.wmi.com);
  EXPECT_TRUE(s.wmi.connect);
  EXPECT_FALSE(s.wmi.blanket);
  ASSERT_EQ(s.wmi.classes.size(), 1u);
  const SnapshotWmiClass& c = s.wmi.classes[0];
  EXPECT_EQ(c.name, "Win32_BaseBoard");
  EXPECT_TRUE(c.queryFails);
  EXPECT_EQ(c.nextFailsAfter, 1u);
  ASSERT_EQ(c.objects.size(), 1u);
  const auto& p = c.objects[0].properties;
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0].name, "Product");
  EXPECT_EQ(p[0].kind, SnapshotWmiValueKind::Text);
  EXPECT_EQ(p[0].text, (std::u16string{0x43, 0x61, 0x66, 0xE9, 0x20, 0xD83D, 0xDE00, 0x20, 0x4E2D}));
  EXPECT_EQ(p[1].kind, SnapshotWmiValueKind::Null);
  EXPECT_EQ(p[2].kind, SnapshotWmiValueKind::Other);
  EXPECT_EQ(p[3].kind, SnapshotWmiValueKind::Other);
  EXPECT_EQ(p[4].kind, SnapshotWmiValueKind::Text);
  EXPECT_TRUE(p[4].text.empty());
}

TEST(WmiTest, TheUtf16FormGivesItsCodeUnitsMostSignificantDigitFirst) {
  const Snapshot s = MustParse(Doc(R"("wmi": {"classes": {"Win32_BIOS": {"objects": [
        {"Lone": {"utf16": "0078D8000079"}, "Pair": {"utf16": "d83dDE00"}, "Empty": {"utf16": ""},
         "Later": {"utf16": "DC00", "note": "members it does not know are ignored"}}]}}})"));
  const auto& p = s.wmi.classes.at(0).objects.at(0).properties;
  ASSERT_EQ(p.size(), 4u);
  for (const auto& property : p) EXPECT_EQ(property.kind, SnapshotWmiValueKind::Text) << property.name;
  EXPECT_EQ(p[0].text, (std::u16string{0x0078, 0xD800, 0x0079}));
  EXPECT_EQ(p[1].text, (std::u16string{0xD83D, 0xDE00}));
  EXPECT_TRUE(p[2].text.empty());
  EXPECT_EQ(p[3].text, std::u16string{0xDC00});
}

TEST(DriveTest, AccessChoicesAndSmartMap) {
  const Snapshot s = MustParse(Doc(R"("drives": {"physical": [
      {"number": 15, "access": "queryOnly", "smartVersion": {"ideDeviceMap": 255}},
      {"number": 0, "access": "none", "storageDescriptor": "2800"},
      {"number": 1, "access": "readWrite", "storageDescriptor": ")" + HexOfSize(10000) + R"("}]})"));
  ASSERT_EQ(s.drives.physical.size(), 3u);
  EXPECT_EQ(s.drives.physical[0].number, 15u);
  EXPECT_EQ(s.drives.physical[0].access, SnapshotDriveAccess::QueryOnly);
  EXPECT_EQ(s.drives.physical[0].smartIdeDeviceMap, 255);
  EXPECT_EQ(s.drives.physical[1].access, SnapshotDriveAccess::None);
  EXPECT_EQ(s.drives.physical[1].storageDescriptor, (Bytes{0x28, 0x00}));
  EXPECT_EQ(s.drives.physical[2].access, SnapshotDriveAccess::ReadWrite);
  EXPECT_EQ(s.drives.physical[2].storageDescriptor->size(), 10000u);
}

TEST(DriveTest, ScsiTargetsByNumber) {
  const Snapshot s = MustParse(Doc(R"("drives": {"scsi": [{"port": 15, "targets": {"0": null, "1": ")" +
                                   kIdentifyOther + R"(", "2": "ignored"}}]})"));
  ASSERT_EQ(s.drives.scsi.size(), 1u);
  EXPECT_EQ(s.drives.scsi[0].port, 15u);
  EXPECT_EQ(s.drives.scsi[0].targets[0], std::nullopt);
  ASSERT_TRUE(s.drives.scsi[0].targets[1].has_value());
  EXPECT_EQ(s.drives.scsi[0].targets[1]->size(), 512u);
  EXPECT_EQ(s.drives.scsi[0].targets[1]->front(), 0x22);
}

// ---------------------------------------------------------------------------------------------
// Names: JSON member names are exact; the names the platform matches without regard to case are
// kept as written and in document order, for replay's "first match".

TEST(NamesTest, MemberNamesAreCaseSensitiveAndUnknownMembersIgnored) {
  const Snapshot s = MustParse(Doc(R"("UserName": "x", "OS": null, "future": {"anything": [1, "two", null]},
      "os": {"major": 6, "build": "ignored"}, "drives": {"physical": [{"number": 0, "identify": {"ec": "A"}}]})"));
  EXPECT_EQ(s.userName, std::nullopt);
  EXPECT_EQ(s.os, (OsVersion{6, 0, 2}));
  EXPECT_EQ(s.drives.physical[0].identifyDevice, std::nullopt);  // "ec" is not the command "EC"
}

TEST(NamesTest, RegistryAndWmiNamesKeepCaseAndOrder) {
  const Snapshot s = MustParse(Doc(R"("registry": {"software\\b": {"X": "2", "x": "1"}, "SOFTWARE\\B": {}},
      "wmi": {"classes": {"win32_bios": {}, "Win32_BIOS": {}}})"));
  ASSERT_EQ(s.registry.size(), 2u);
  EXPECT_EQ(s.registry[0].path, "software\\b");
  EXPECT_EQ(s.registry[1].path, "SOFTWARE\\B");
  ASSERT_EQ(s.registry[0].values.size(), 2u);
  EXPECT_EQ(s.registry[0].values[0].name, "X");
  EXPECT_EQ(s.registry[0].values[1].name, "x");
  ASSERT_EQ(s.wmi.classes.size(), 2u);
  EXPECT_EQ(s.wmi.classes[0].name, "win32_bios");
  EXPECT_EQ(s.wmi.classes[1].name, "Win32_BIOS");
}

// ---------------------------------------------------------------------------------------------
// The example fixture: a whole machine as a recording would write it.

TEST(ExampleFixtureTest, LoadsEveryMember) {
  const SnapshotLoadResult r = LoadSnapshotFile(kFixtures + "example.json");
  ASSERT_TRUE(r.snapshot.has_value()) << r.error;
  const Snapshot& s = *r.snapshot;
  EXPECT_EQ(s.comment, "Desktop with one SATA drive; values invented for the loader tests");
  EXPECT_EQ(s.os, (OsVersion{6, 2, 2}));
  EXPECT_EQ(s.userName, (Bytes{0x5A, 0x6F, 0xEB}));  // "Zoë" written as UTF-8 in the file
  EXPECT_EQ(s.computerName, (Bytes{'W', 'S', '-', '0', '7'}));
  ASSERT_EQ(s.registry.size(), 2u);
  EXPECT_EQ(s.registry[0].path, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
  ASSERT_EQ(s.registry[0].values.size(), 2u);
  EXPECT_EQ(s.registry[0].values[0].stored.size(), 24u);
  EXPECT_EQ(s.registry[0].values[1].stored, (Bytes{0xA4, 0, 0, 0, 0x03, 0, 0}));
  EXPECT_EQ(s.registry[1].path, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
  EXPECT_EQ(s.sockets.hostName, (Bytes{'w', 's', '-', '0', '7'}));
  EXPECT_THAT(s.sockets.addresses.value(),
              ElementsAre(std::array<std::uint8_t, 4>{172, 16, 4, 20}, std::array<std::uint8_t, 4>{10, 8, 0, 2}));
  ASSERT_EQ(s.adapters.list.size(), 3u);
  EXPECT_EQ(s.adapters.list[0].description, "Onboard Ethernet");
  EXPECT_THAT(s.adapters.list[1].address, ElementsAre(0xF8, 0xA2, 0xD6, 0x00, 0x00, 0x01, 0, 0));
  EXPECT_EQ(s.adapters.list[2].type, 24u);
  ASSERT_TRUE(s.display.has_value());
  EXPECT_EQ(std::string(s.display->deviceId.begin(), s.display->deviceId.end()),
            "PCI\\VEN_8086&DEV_3E92&SUBSYS_85F01043&REV_00");
  ASSERT_EQ(s.cpuid.size(), 4u);
  EXPECT_EQ(s.cpuid.at(0), (CpuidRegisters{0x0D, 0x68747541, 0x444D4163, 0x69746E65}));
  EXPECT_EQ(s.cpuid.at(0x80000006), (CpuidRegisters{0, 0, 0x02006140, 0}));
  ASSERT_EQ(s.wmi.classes.size(), 2u);
  EXPECT_EQ(s.wmi.classes[0].objects.at(0).properties.size(), 4u);
  EXPECT_EQ(s.wmi.classes[1].name, "Win32_BIOS");
  ASSERT_EQ(s.drives.physical.size(), 1u);
  const SnapshotPhysicalDrive& d = s.drives.physical[0];
  EXPECT_EQ(d.smartIdeDeviceMap, 1);
  ASSERT_TRUE(d.identifyDevice.has_value());
  ASSERT_EQ(d.identifyDevice->size(), 512u);
  EXPECT_EQ((*d.identifyDevice)[0], 0x40);
  EXPECT_EQ((*d.identifyDevice)[1], 0x00);
  EXPECT_EQ((*d.identifyDevice)[2], 0x02);
  EXPECT_EQ((*d.identifyDevice)[511], 0x09);
  EXPECT_EQ(d.fallbackIdentify, d.identifyDevice);
}

// A file cut anywhere is an error with a path, never a crash or an accepted half.
TEST(ExampleFixtureTest, EveryTruncationIsRejected) {
  std::ifstream file(kFixtures + "example.json", std::ios::binary);
  std::stringstream buffer;
  buffer << file.rdbuf();
  const std::string text = buffer.str();
  ASSERT_GT(text.size(), 1000u);
  // The last two bytes are "}\n": cutting the newline alone leaves a complete document.
  for (std::size_t length = 0; length + 1 < text.size(); ++length) {
    const SnapshotLoadResult r = ParseSnapshot(std::string_view(text).substr(0, length));
    ASSERT_FALSE(r.snapshot.has_value()) << length;
    ASSERT_THAT(r.error, HasSubstr(": malformed JSON, parse error")) << length;
  }
}

// Sixteen drives, each with a full 10000-byte descriptor and both identify blocks: about 400 KiB,
// far more than a real machine gives, and all of it kept.
TEST(LoadFileTest, LargestRealisticSnapshotLoads) {
  std::string drives;
  for (int number = 0; number < 16; ++number) {
    if (number > 0) drives += ", ";
    drives += R"({"number": )" + std::to_string(number) + R"(, "identify": {"EC": ")" + HexOfSize(512) +
              R"(", "A1": ")" + HexOfSize(512) + R"("}, "storageDescriptor": ")" + HexOfSize(10000) + "\"}";
  }
  const std::string json = Doc(R"("drives": {"physical": [)" + drives + "]}");
  ASSERT_GT(json.size(), 300u * 1024);
  const Snapshot s = MustParse(json);
  ASSERT_EQ(s.drives.physical.size(), 16u);
  for (const auto& drive : s.drives.physical) {
    ASSERT_TRUE(drive.storageDescriptor.has_value());
    EXPECT_EQ(drive.storageDescriptor->size(), 10000u);
    EXPECT_EQ(drive.storageDescriptor->back(), 0xAA);
  }
}

// Named after this process, so that test runs of several builds at once do not share a file.
std::string TempFilePath(const std::string& name) {
  return testing::TempDir() + std::to_string(::getpid()) + "-" + name;
}

// The limit is 4 MiB: a document of exactly that size is read, one byte more is refused by its
// size before any of it is parsed.
TEST(LoadFileTest, FourMibIsTheLimit) {
  const std::string path = TempFilePath("orv-snapshot-size-limit.json");
  constexpr std::size_t kLimit = 4u * 1024 * 1024;
  std::string text = R"({"snapshot": 1})";
  text.resize(kLimit, ' ');
  for (const auto& [size, error] : {std::pair{kLimit, std::string()},
                                    std::pair{kLimit + 1, path + ": larger than 4 MiB, not a snapshot"}}) {
    text.resize(size, ' ');
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    const SnapshotLoadResult r = LoadSnapshotFile(path);
    EXPECT_EQ(r.snapshot.has_value(), error.empty()) << size;
    EXPECT_EQ(r.error, error) << size;
  }
  std::remove(path.c_str());
}

TEST(LoadFileTest, ContentErrorsNameTheFileToo) {
  const std::string path = TempFilePath("orv-snapshot-content-error.json");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << R"({"snapshot": 2})";
  EXPECT_EQ(LoadSnapshotFile(path).error, path + ": snapshot: unsupported format version 2 (supported: 1)");
  std::remove(path.c_str());
}

TEST(LoadFileTest, UnreadableFilesAreErrorsNamingTheFile) {
  const std::string missing = kFixtures + "no-such-snapshot.json";
  EXPECT_EQ(LoadSnapshotFile(missing).error, missing + ": cannot open the file");
  EXPECT_EQ(LoadSnapshotFile(kFixtures).error, kFixtures + ": cannot read the file");
}

// ---------------------------------------------------------------------------------------------
// Writing.

Bytes Identify(std::uint8_t first) {
  Bytes b(512, 0);
  b[0] = first;
  b[511] = 0xA5;
  return b;
}

Snapshot RichSnapshot() {
  Snapshot s;
  s.comment = "rich";
  s.ansiCodePage = 65001;
  s.os = OsVersion{4294967295u, 1, 0};
  s.userName = Bytes{'a', 0x00, 0xE9, 0xFF, '"', '\\', 0x7F, 0x80};
  s.computerName = Bytes{};
  s.registry = {
      {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
       {{"ProductId", {'0', '0', '3', 0xE9, 0}, true}, {"Digital ProductId", {0xA4, 0x00}, false},
        {"BinaryEndingInZero", {0x01, 0x00}, false}, {"EmptyBinary", {}, false}, {"EmptyText", {0}, true}}},
      {"software\\microsoft\\windows nt\\currentversion", {}},
  };
  s.sockets = SnapshotSockets{false, true, Bytes{'h', 0xF6, 's', 't'},
                              std::vector<std::array<std::uint8_t, 4>>{{10, 0, 0, 1}, {255, 255, 255, 255}}};
  s.adapters.result = 111;
  s.adapters.list = {{6, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0, 0}, "Ethernet"},
                     {71, {1, 2, 3, 4, 5, 6, 7, 8}, ""},
                     {24, {}, ""},
                     {23, {1, 0, 0, 0, 0, 0, 0x09, 0}, ""}};
  s.display = SnapshotDisplay{{'P', 'C', 'I', '\\', 0xC0}, {'W', 0xE9}, 0x80000005u};
  s.cpuid = {{0, {0x16, 0x756E6547, 0x6C65746E, 0x49656E69}}, {0x80000006, {0, 0, 0x01006040, 0xFFFFFFFF}}};
  s.wmi.com = false;
  s.wmi.connect = false;
  s.wmi.blanket = false;
  s.wmi.classes = {
      {"Win32_BaseBoard", true, 0u,
       {{{{"Product", SnapshotWmiValueKind::Text, u"Caf\u00e9 \U0001F600"},
          {"SerialNumber", SnapshotWmiValueKind::Null, u""},
          {"PoweredOn", SnapshotWmiValueKind::Other, u""}}},
        {}}},
      {"My Class", false, std::nullopt, {}},
  };
  SnapshotPhysicalDrive a;
  a.number = 0;
  a.access = SnapshotDriveAccess::QueryOnly;
  a.smartIdeDeviceMap = 0;
  a.identifyDevice = Identify(0x40);
  a.identifyPacketDevice = Identify(0x85);
  a.fallbackIdentify = std::nullopt;  // differs from EC: must be written as null
  a.storageDescriptor = Bytes(10000, 0x5A);
  SnapshotPhysicalDrive b;
  b.number = 15;
  b.access = SnapshotDriveAccess::None;
  b.fallbackIdentify = Identify(0x01);  // without EC
  b.storageDescriptor = Bytes{};
  SnapshotPhysicalDrive c;
  c.number = 7;
  c.identifyDevice = Identify(0x42);
  c.fallbackIdentify = c.identifyDevice;
  s.drives.physical = {a, b, c};
  s.drives.scsi = {{3, {std::nullopt, Identify(0x77)}}, {0, {Identify(0x11), std::nullopt}}};
  return s;
}

TEST(SerializeTest, RichSnapshotReadsBackEqual) {
  const Snapshot s = RichSnapshot();
  const std::string text = SerializeSnapshot(s);
  const SnapshotLoadResult r = ParseSnapshot(text);
  ASSERT_TRUE(r.snapshot.has_value()) << r.error << "\n" << text;
  EXPECT_TRUE(*r.snapshot == s) << text;
}

TEST(SerializeTest, DefaultAndParsedSnapshotsReadBackEqual) {
  for (const Snapshot& s : {Snapshot{}, MustParse(R"({"snapshot": 1})"),
                            LoadSnapshotFile(kFixtures + "example.json").snapshot.value_or(Snapshot{})}) {
    const SnapshotLoadResult r = ParseSnapshot(SerializeSnapshot(s));
    ASSERT_TRUE(r.snapshot.has_value()) << r.error;
    EXPECT_TRUE(*r.snapshot == s);
  }
}

// Bytes above 0x7F are written as the characters U+0080..U+00FF in UTF-8, never as raw bytes
// (which would not be JSON), and every member is written even when it holds its default.
TEST(SerializeTest, WritesByteTextsAsLatin1CharactersAndEveryMember) {
  Snapshot s;
  s.userName = Bytes{'a', 0x00, 0xE9};
  const std::string text = SerializeSnapshot(s);
  EXPECT_THAT(text, HasSubstr(R"("userName": "a\u0000)" "\xC3\xA9\""));
  const auto doc = nlohmann::ordered_json::parse(text);
  std::vector<std::string> members;
  for (const auto& [name, value] : doc.items()) members.push_back(name);
  EXPECT_THAT(members, ElementsAre("snapshot", "ansiCodePage", "os", "userName", "computerName", "registry",
                                   "sockets", "adapters", "display", "cpuid", "wmi", "drives"));
  EXPECT_EQ(doc["os"], nlohmann::ordered_json::parse(R"({"major": 10, "minor": 0, "platformId": 2})"));
  EXPECT_EQ(doc["sockets"],
            nlohmann::ordered_json::parse(R"({"startup": true, "hostStarted": false, "hostName": null, "addresses": null})"));
  EXPECT_EQ(doc["wmi"], nlohmann::ordered_json::parse(R"({"com": true, "connect": true, "blanket": true, "classes": {}})"));
}

// A recording writes the list of its sections and only their members; read back, the sections
// it left out are not recorded and hold their defaults.
TEST(SerializeTest, RecordingWritesOnlyItsSections) {
  Snapshot s;
  s.MarkRecorded(SnapshotSection::Cpuid);
  s.MarkRecorded(SnapshotSection::Os);
  s.os = std::nullopt;
  s.cpuid[1] = {1, 2, 3, 4};
  s.userName = Bytes{'a'};  // not recorded: not written
  const std::string text = SerializeSnapshot(s);
  const auto doc = nlohmann::ordered_json::parse(text);
  std::vector<std::string> members;
  for (const auto& [name, value] : doc.items()) members.push_back(name);
  EXPECT_THAT(members, ElementsAre("snapshot", "recorded", "os", "cpuid"));
  EXPECT_EQ(doc["recorded"], nlohmann::ordered_json::parse(R"(["os", "cpuid"])"));

  const Snapshot back = MustParse(text);
  EXPECT_TRUE(back.IsRecorded(SnapshotSection::Os));
  EXPECT_TRUE(back.IsRecorded(SnapshotSection::Cpuid));
  EXPECT_FALSE(back.IsRecorded(SnapshotSection::UserName));
  EXPECT_FALSE(back.IsRecorded(SnapshotSection::AnsiCodePage));
  EXPECT_EQ(back.os, std::nullopt);
  EXPECT_EQ(back.cpuid, s.cpuid);
  EXPECT_EQ(back.userName, std::nullopt);
}

// Without the list every section counts as recorded, as in every snapshot written before
// recordings named their sections; an empty list is a recording that read nothing.
TEST(RecordedTest, AbsentListMeansEverythingAndEmptyListNothing) {
  const Snapshot whole = MustParse(R"({"snapshot": 1, "userName": "a"})");
  EXPECT_FALSE(whole.recorded.has_value());
  const Snapshot nothing = MustParse(R"({"snapshot": 1, "recorded": []})");
  ASSERT_TRUE(nothing.recorded.has_value());
  for (std::size_t i = 0; i < kSnapshotSectionCount; ++i) {
    const auto section = static_cast<SnapshotSection>(i);
    EXPECT_TRUE(whole.IsRecorded(section)) << SnapshotSectionName(section);
    EXPECT_FALSE(nothing.IsRecorded(section)) << SnapshotSectionName(section);
  }
  EXPECT_EQ(SerializeSnapshot(nothing), "{\n  \"snapshot\": 1,\n  \"recorded\": []\n}\n");
}

TEST(SerializeTest, RegistryStringsLoseTheirZeroAndEverythingElseIsHex) {
  Snapshot s;
  s.registry = {{"K", {{"Text", {'a', 'b', 0}, true},
                       {"TextWithoutZero", {'a', 'b'}, true},
                       {"EmptyString", {}, true},
                       {"Binary", {'a', 'b', 0}, false}}}};
  const auto doc = nlohmann::ordered_json::parse(SerializeSnapshot(s));
  EXPECT_EQ(doc["registry"]["K"], nlohmann::ordered_json::parse(R"({"Text": "ab", "TextWithoutZero": {"hex": "6162"},
      "EmptyString": {"hex": ""}, "Binary": {"hex": "616200"}})"));
}

// Only a text holding a lone surrogate, which a JSON string cannot carry, takes the hex form;
// either way the text reads back unchanged.
TEST(SerializeTest, WmiTextsAreUtf8AndOnlyThoseWithALoneSurrogateTakeTheUtf16Form) {
  Snapshot s;
  s.wmi.classes = {{"Win32_BIOS", false, std::nullopt,
                    {{{{"A", SnapshotWmiValueKind::Text, std::u16string{0xD83D, 0xDE00}},
                       {"B", SnapshotWmiValueKind::Text, std::u16string{0x41, 0xD800, 0x42}},
                       {"C", SnapshotWmiValueKind::Text, std::u16string{0xDC00}},
                       {"D", SnapshotWmiValueKind::Text, std::u16string{0xDE00, 0xD83D}},
                       {"E", SnapshotWmiValueKind::Text, std::u16string{0xFFFD}}}}}}};
  const std::string json = SerializeSnapshot(s);
  const auto doc = nlohmann::ordered_json::parse(json);
  const auto& object = doc["wmi"]["classes"]["Win32_BIOS"]["objects"][0];
  EXPECT_EQ(object["A"], "\xF0\x9F\x98\x80");
  EXPECT_EQ(object["B"], (nlohmann::ordered_json{{"utf16", "0041D8000042"}}));
  EXPECT_EQ(object["C"], (nlohmann::ordered_json{{"utf16", "DC00"}}));
  EXPECT_EQ(object["D"], (nlohmann::ordered_json{{"utf16", "DE00D83D"}}));  // a pair the wrong way round
  EXPECT_EQ(object["E"], "\xEF\xBF\xBD");
  const SnapshotLoadResult back = ParseSnapshot(json);
  ASSERT_TRUE(back.snapshot) << back.error;
  EXPECT_EQ(back.snapshot->wmi, s.wmi);
}

TEST(SerializeTest, AdapterAddressesKeepSixBytesAndWhatFollowsThem) {
  Snapshot s;
  s.adapters.list = {{6, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x00, 0, 0}, ""}, {6, {1, 2, 3, 4, 5, 6, 7, 0}, ""}};
  const auto doc = nlohmann::ordered_json::parse(SerializeSnapshot(s));
  EXPECT_EQ(doc["adapters"]["list"][0]["address"], "001A2B3C4D00");
  EXPECT_EQ(doc["adapters"]["list"][1]["address"], "01020304050607");
}

}  // namespace
}  // namespace orv
