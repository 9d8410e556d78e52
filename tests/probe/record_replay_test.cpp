// Recording goes through the same interfaces as the sources, so a snapshot recorded from a
// platform, written as JSON and read back must replay to exactly what that platform gives.
// Here the recorded platform is itself a replayed snapshot; under Wine the same is checked
// against the live machine.

#include <gtest/gtest.h>

#include <string>

#include "fakes/fake_device_control.h"
#include "record.h"
#include "record_drives.h"
#include "replay.h"
#include "platform/emulated/emulated_platform.h"
#include "sources/system/windows_identity.h"
#include "snapshot_json.h"
#include "support/identify_data.h"

namespace orv::probe {
namespace {

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct RecordCase {
  const char* name;
  Snapshot machine;
};

Snapshot Machine(std::optional<OsVersion> os, std::optional<Bytes> user, std::optional<Bytes> computer,
                 std::vector<SnapshotRegistryKey> registry, std::uint32_t leafOneEcx) {
  Snapshot s;
  s.os = os;
  s.userName = std::move(user);
  s.computerName = std::move(computer);
  s.registry = std::move(registry);
  s.cpuid[1] = {0x000906EA, 0x00100800, leafOneEcx, 0xBFEBFBFF};
  return s;
}

// A whole processor and a display adapter; the identifier may fill the snapshot's 127 bytes.
Snapshot WithProcessorAndDisplay(std::optional<SnapshotDisplay> display) {
  Snapshot s = Machine(OsVersion{10, 0, 2}, Text("dana"), Text("WS-7"), {}, 0x7FFAFBFF);
  s.cpuid[0x00000000] = {0x20, 0x756E6547, 0x6C65746E, 0x49656E69};
  s.cpuid[0x80000000] = {0x80000008, 0, 0, 0};
  s.cpuid[0x80000002] = {0x68743331, 0x6E654720, 0x746E4920, 0x52286C65};
  s.cpuid[0x80000003] = {0x6F432029, 0x54286572, 0x6920294D, 0x33312D39};
  s.cpuid[0x80000004] = {0x4B303039, 0, 0, 0};
  s.cpuid[0x80000006] = {0, 0, 0x05007040, 0};
  s.display = std::move(display);
  return s;
}

// Drives of every kind the recorder meets: SMART with both identify commands and a fallback
// answer of its own, a drive that opens only without access rights, one that does not open, and
// miniport targets with and without a model number.
Snapshot WithDrives(std::uint8_t ideDeviceMap, bool smart) {
  Snapshot s = Machine(OsVersion{10, 0, 2}, Text("erin"), Text("NAS"), {}, 0);
  SnapshotPhysicalDrive d0;
  d0.number = 0;
  d0.smartIdeDeviceMap = ideDeviceMap;
  if (smart) d0.identifyDevice = test::IdentifyData("EC-SERIAL-0");
  d0.identifyPacketDevice = test::IdentifyData("A1-SERIAL-0");
  d0.fallbackIdentify = test::IdentifyData("FALLBACK-0");
  d0.storageDescriptor = Bytes(40, 0);
  SnapshotPhysicalDrive d1;
  d1.number = 1;
  d1.access = SnapshotDriveAccess::QueryOnly;
  Bytes descriptor(40, 0);
  descriptor[24] = 40;
  for (const char c : std::string("3231343358")) descriptor.push_back(static_cast<std::uint8_t>(c));
  d1.storageDescriptor = descriptor;
  SnapshotPhysicalDrive d2;
  d2.number = 2;
  d2.access = SnapshotDriveAccess::None;
  d2.identifyDevice = test::IdentifyData("UNREACHABLE");
  Bytes noModel = test::IdentifyData("NO-MODEL", "");
  std::fill(noModel.begin() + 54, noModel.begin() + 94, 0);
  SnapshotScsiPort p0;
  p0.port = 0;
  p0.targets = {noModel, std::nullopt};
  SnapshotScsiPort p3;
  p3.port = 3;
  p3.targets = {std::nullopt, test::IdentifyData("PORT3-T1")};
  s.drives = {{d0, d1, d2}, {p0, p3}};
  return s;
}

// A machine whose network sources have something to gather, or fail in one way or another.
Snapshot Networked(std::vector<SnapshotAdapter> adapters, std::optional<std::uint32_t> result, SnapshotSockets sockets) {
  Snapshot s = Machine(OsVersion{10, 0, 2}, Text("net"), Text("NET-1"), {}, 0);
  s.adapters.list = std::move(adapters);
  s.adapters.result = result;
  s.sockets = std::move(sockets);
  return s;
}

SnapshotAdapter Adapter(std::uint32_t type, std::uint8_t last) { return {type, {0x02, 0x00, 0x4C, 0x4F, 0x4F, last, 0, 0}, {}}; }

std::vector<SnapshotAdapter> Adapters(std::size_t n) {
  std::vector<SnapshotAdapter> list;
  for (std::size_t i = 0; i < n; ++i) list.push_back(Adapter(i % 3 == 2 ? 71 : 6, static_cast<std::uint8_t>(i)));
  return list;
}

SnapshotSockets Sockets(bool startup, bool hostStarted, std::optional<std::string> host,
                        std::optional<std::vector<std::array<std::uint8_t, 4>>> addresses) {
  SnapshotSockets s;
  s.startup = startup;
  s.hostStarted = hostStarted;
  if (host) s.hostName = Text(*host);
  s.addresses = std::move(addresses);
  return s;
}

const std::string kNt(kNtCurrentVersionKey);

// A machine whose WMI answers as `wmi` says, on the given ANSI code page.
Snapshot WmiMachine(SnapshotWmi wmi, std::uint32_t codePage = kCodePageWindows1252) {
  Snapshot s = Machine(OsVersion{10, 0, 2}, Text("w"), Text("PC"), {}, 0);
  s.ansiCodePage = codePage;
  s.wmi = std::move(wmi);
  return s;
}

SnapshotWmiProperty Wide(std::string name, std::u16string text) {
  return {std::move(name), WmiValueKind::Text, std::move(text)};
}

// Both classes, with texts the writer must keep exactly: non-ASCII, a lone surrogate, an
// embedded NUL, values of other types, and properties outside the lists or missing.
std::vector<SnapshotWmiClass> RichClasses() {
  return {{"Win32_BaseBoard", false, std::nullopt,
           {{{Wide("Manufacturer", u"Soci\u00E9t\u00E9 \u4E2D"), Wide("Product", std::u16string{u'P', 0xD800, u'2'}),
              Wide("SerialNumber", std::u16string(u"AB\0CD", 5)), {"Caption", WmiValueKind::Null, {}},
              {"Version", WmiValueKind::Other, {}}, Wide("HostingBoard", u"not listed")}},
            {{Wide("Tag", u"second")}}}},
          {"Win32_BIOS", false, std::nullopt, {{{Wide("Name", u"\U0001F600"), Wide("Version", u"1.0")}}}}};
}
const std::string kLegacy(kLegacyCurrentVersionKey);

std::vector<RecordCase> Cases() {
  return {
      {"Typical", Machine(OsVersion{10, 0, 2}, Text("alice"), Text("DESK-1"),
                          {{kNt, {{"ProductId", Text(std::string("00330-80000-00000-AA123") + '\0'), true}}}},
                          0x7FFAFBFF)},
      {"Windows2000", Machine(OsVersion{5, 0, 2}, Text("bob"), Text("W2K"),
                              {{kLegacy, {{"ProductId", Text(std::string("51873-335") + '\0'), true}}}},
                              0x80000000)},
      {"NothingReadable", Machine(std::nullopt, std::nullopt, std::nullopt, {}, 0)},
      {"BinaryAndOneByteValues", Machine(OsVersion{6, 1, 2}, Text(std::string(255, 'x')), Text(""),
                                         {{kNt, {{"ProductId", {0x01, 0x02, 0x03}, false}}},
                                          {kLegacy, {{"ProductId", {0x7A}, false}}}},
                                         0)},
      {"EmptyValueAndTooLongName", Machine(OsVersion{10, 0, 2}, Text(std::string(256, 'y')), Text("PC"),
                                           {{kNt, {{"ProductId", {}, false}}}}, 0)},
      {"ProcessorAndDisplay",
       WithProcessorAndDisplay(SnapshotDisplay{Text("PCI\\VEN_8086&DEV_A780&SUBSYS_7D251462&REV_04"),
                                               Text("Intel(R) UHD Graphics 770"), 5})},
      {"LongestDisplayIdentifier", WithProcessorAndDisplay(SnapshotDisplay{Bytes(127, 'Z'), {}, 8})},
      {"EmptyDisplayIdentifier", WithProcessorAndDisplay(SnapshotDisplay{{}, Text("Basic Display"), 0})},
      {"NoDisplayDevice", WithProcessorAndDisplay(std::nullopt)},
      {"DrivesSmartPacketCommand", WithDrives(0x10, true)},
      {"DrivesSmartDeviceCommand", WithDrives(0x01, true)},
      {"DrivesMiniport", WithDrives(0x00, false)},
      {"KeyWithoutProductId", Machine(OsVersion{10, 0, 2}, Text("c"), Text("PC"), {{kNt, {}}}, 0)},
      {"NetworkTypical", Networked(Adapters(3), std::nullopt, Sockets(true, false, "pc1", {{{10, 0, 0, 1}, {192, 168, 1, 20}}}))},
      {"SixteenAdapters", Networked(Adapters(16), std::nullopt, Sockets(true, false, "pc1", {{{172, 16, 0, 5}}}))},
      // The library's call overflows; the recording lists all 17 all the same.
      {"SeventeenAdapters", Networked(Adapters(17), std::nullopt, Sockets(true, false, "pc1", {{}}))},
      // As Wine with IPv4 addresses: a few adapters, and still an overflow.
      {"OverflowWithFewAdapters", Networked(Adapters(3), 111, Sockets(false, true, "pc1", {{{10, 0, 0, 1}}}))},
      {"NoAdapterModule", Networked({}, 126, Sockets(false, false, "pc1", {{{10, 0, 0, 1}}}))},
      {"SuccessWithoutList", Networked({}, 0, Sockets(true, false, std::nullopt, std::nullopt))},
      {"NameDoesNotResolve", Networked(Adapters(1), std::nullopt, Sockets(true, false, "pc1", std::nullopt))},
      {"HostStartedSockets", Networked(Adapters(2), std::nullopt, Sockets(false, true, "pc1", {{{10, 0, 0, 1}}}))},
      {"WmiBothClasses", WmiMachine({true, true, true, RichClasses()})},
      {"WmiUtf8CodePage", WmiMachine({true, true, true, RichClasses()}, kCodePageUtf8)},
      {"WmiNoCom", WmiMachine({false, true, true, RichClasses()})},
      {"WmiNoConnection", WmiMachine({true, false, true, RichClasses()})},
      {"WmiNoBlanket", WmiMachine({true, true, false, RichClasses()})},
      {"WmiBoardQueryFails", WmiMachine({true, true, true,
                                         {{"Win32_BaseBoard", true, std::nullopt, {{{Wide("Product", u"P")}}}},
                                          {"Win32_BIOS", false, std::nullopt, {{{Wide("Name", u"N")}}}}}})},
      {"WmiNextFailsPartWay", WmiMachine({true, true, true,
                                          {{"Win32_BIOS", false, 1, {{{Wide("Name", u"1")}}, {{Wide("Name", u"2")}}}}}})},
  };
}

class RecordReplayTest : public testing::TestWithParam<RecordCase> {};

// The recording holds every section, so every export must give exactly what the machine gives.
TEST_P(RecordReplayTest, ReplayOfTheRecordingEqualsTheMachine) {
  const Snapshot& machine = GetParam().machine;
  const EmulatedPlatform platform(machine);
  const std::string json = SerializeSnapshot(RecordSnapshot(platform.view()));
  const SnapshotLoadResult reloaded = ParseSnapshot(json);
  ASSERT_TRUE(reloaded.snapshot) << reloaded.error << "\n" << json;
  EXPECT_EQ(FormatResultsJson(ReplaySnapshot(*reloaded.snapshot)), FormatResultsJson(ReplaySnapshot(machine))) << json;
}

// Every source records what it reads, so a recording names every section and replays every
// export; a section left unmarked would show its exports as not recorded on every machine.
TEST(RecordTest, NamesEverySection) {
  const Snapshot machine;
  const EmulatedPlatform platform(machine);
  const Snapshot recorded = RecordSnapshot(platform.view());
  ASSERT_TRUE(recorded.recorded.has_value());
  for (std::size_t i = 0; i < kSnapshotSectionCount; ++i) {
    const auto section = static_cast<SnapshotSection>(i);
    EXPECT_TRUE(recorded.IsRecorded(section)) << SnapshotSectionName(section);
  }
}

// What --record confirms: every section of a full recording, and a partial one's gaps by name.
TEST(RecordTest, ConfirmationNamesTheFileAndItsSections) {
  const Snapshot machine;
  const EmulatedPlatform platform(machine);
  EXPECT_EQ(RecordConfirmation("me.json", 1234, RecordSnapshot(platform.view())),
            "wrote me.json (1234 bytes), sections: ansiCodePage, os, userName, computerName, registry, sockets, "
            "adapters, display, cpuid, wmi, drives");
  Snapshot partial;
  partial.recorded.emplace();
  partial.MarkRecorded(SnapshotSection::Os);
  partial.MarkRecorded(SnapshotSection::Cpuid);
  EXPECT_EQ(RecordConfirmation("p.json", 7, partial),
            "wrote p.json (7 bytes), sections: os, cpuid; not recorded: ansiCodePage, userName, computerName, "
            "registry, sockets, adapters, display, wmi, drives");
}

// The recorder reads the leaves where the processor source reads them, and puts the thread back.
TEST(RecordTest, ReadsCpuidPinnedAndRestoresTheThread) {
  const Snapshot machine = WithProcessorAndDisplay(std::nullopt);
  const EmulatedPlatform platform(machine);
  const Snapshot recorded = RecordSnapshot(platform.view());
  EXPECT_EQ(platform.processor().ThreadAffinity(), kEmulatedProcessAffinity);
  EXPECT_EQ(recorded.cpuid.at(0x80000006), machine.cpuid.at(0x80000006));
  EXPECT_EQ(recorded.display, std::nullopt);
}

TEST(RecordTest, RecordsTheDisplayTextsUpToTheirZero) {
  const Snapshot machine = WithProcessorAndDisplay(SnapshotDisplay{Text("PCI\\VEN_10DE"), Text("GeForce"), 1});
  const EmulatedPlatform platform(machine);
  EXPECT_EQ(RecordSnapshot(platform.view()).display, machine.display);
}

// The devices that do not open are left out; the others keep what they answered, however the
// library would judge it.
TEST(RecordTest, RecordsWhatEachDriveAnswers) {
  const Snapshot machine = WithDrives(0x10, true);
  const EmulatedPlatform platform(machine);
  const SnapshotDrives recorded = RecordSnapshot(platform.view()).drives;
  ASSERT_EQ(recorded.physical.size(), 2u);
  EXPECT_EQ(recorded.physical[0], machine.drives.physical[0]);
  EXPECT_EQ(recorded.physical[1], machine.drives.physical[1]);
  EXPECT_EQ(recorded.scsi, machine.drives.scsi);
  EXPECT_EQ(platform.deviceCounts().opens, platform.deviceCounts().closes);
}

// Recording asks the drives only what the library asks: the SMART version, identify with 0xEC
// or 0xA1, the storage query and the miniport identify. No other control code, and no ATA
// command that could write, is ever sent.
TEST(RecordTest, SendsOnlyReadRequests) {
  test::FakeDeviceControl devices;
  devices.opens = [](const std::string&, DeviceOpenMode) { return true; };
  std::vector<std::string> problems;
  int requests = 0;
  devices.answers = [&](const std::string& path, std::uint32_t code, std::span<const std::uint8_t> input,
                        std::span<std::uint8_t>, std::uint32_t&) {
    ++requests;
    const auto byte = [&](std::size_t at) { return at < input.size() ? input[at] : std::uint8_t{0}; };
    if (code == 0x7C088) {
      if (byte(10) != 0xEC && byte(10) != 0xA1) problems.push_back(path + ": ATA command " + std::to_string(byte(10)));
    } else if (code == 0x4D008) {
      const std::uint32_t control = byte(16) | (byte(17) << 8) | (byte(18) << 16);
      if (control != 0x1B0501 || byte(38) != 0xEC) problems.push_back(path + ": miniport request");
    } else if (code != 0x74080 && code != 0x2D1400) {
      problems.push_back(path + ": control code " + std::to_string(code));
    }
    return true;
  };
  const SnapshotDrives recorded = RecordDrives(devices);
  EXPECT_EQ(problems, std::vector<std::string>{});
  // 16 drives: version, 0xEC, 0xA1, the reduced request, the storage query; 16 ports, 2 targets.
  EXPECT_EQ(requests, 16 * 5 + 16 * 2);
  EXPECT_EQ(devices.stillOpen, 0);
  EXPECT_EQ(recorded.physical.size(), 16u);
  EXPECT_EQ(recorded.scsi.size(), 16u);
}

// What the recording says of WMI: the step that failed, and of each delivered object exactly the
// listed properties that could be read, with their kinds and whole texts.
TEST(RecordWmiTest, WritesTheFailedStepAndTheListedPropertiesAsRead) {
  const Snapshot machine = WmiMachine({true, true, true, RichClasses()}, kCodePageUtf8);
  const EmulatedPlatform platform(machine);
  const Snapshot recorded = RecordSnapshot(platform.view());
  EXPECT_EQ(recorded.ansiCodePage, kCodePageUtf8);
  ASSERT_EQ(recorded.wmi.classes.size(), 2u);
  const SnapshotWmiClass& board = recorded.wmi.classes[0];
  EXPECT_EQ(board.name, "Win32_BaseBoard");
  ASSERT_EQ(board.objects.size(), 2u);
  const std::vector<SnapshotWmiProperty> first = {
      {"Caption", WmiValueKind::Null, {}},
      Wide("Manufacturer", u"Soci\u00E9t\u00E9 \u4E2D"),
      Wide("Product", std::u16string{u'P', 0xD800, u'2'}),
      Wide("SerialNumber", std::u16string(u"AB\0CD", 5)),
      {"Version", WmiValueKind::Other, {}}};
  EXPECT_EQ(board.objects[0].properties, first);
  EXPECT_EQ(board.objects[1].properties, (std::vector<SnapshotWmiProperty>{Wide("Tag", u"second")}));

  for (const auto& [failing, expect] :
       {std::pair{SnapshotWmi{false, true, true, RichClasses()}, SnapshotWmi{false, true, true, {}}},
        std::pair{SnapshotWmi{true, false, true, RichClasses()}, SnapshotWmi{true, false, true, {}}},
        std::pair{SnapshotWmi{true, true, false, RichClasses()}, SnapshotWmi{true, true, false, {}}}}) {
    const Snapshot failed = WmiMachine(failing);
    const EmulatedPlatform failedPlatform(failed);
    EXPECT_EQ(RecordSnapshot(failedPlatform.view()).wmi, expect);
  }
}

INSTANTIATE_TEST_SUITE_P(Machines, RecordReplayTest, testing::ValuesIn(Cases()),
                         [](const auto& row) { return std::string(row.param.name); });

// Replay cannot tell whether adapters the library never saw were recorded; a reader of the
// snapshot can. A result is written only where the list alone would not give it back.
TEST(RecordAdaptersTest, ListsEveryAdapterAndOnlyTheResultsTheListDoesNotImply) {
  struct Row {
    const char* name;
    Snapshot machine;
    std::size_t listed;
    std::optional<std::uint32_t> result;
  };
  const Row rows[] = {
      {"SeventeenAdapters", Networked(Adapters(17), std::nullopt, {}), 17, std::nullopt},
      {"SixteenAdapters", Networked(Adapters(16), std::nullopt, {}), 16, std::nullopt},
      {"NoAdapters", Networked({}, std::nullopt, {}), 0, std::nullopt},
      {"OverflowWithFewAdapters", Networked(Adapters(3), 111, {}), 0, 111},
      {"NoAdapterModule", Networked(Adapters(2), 126, {}), 0, 126},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const EmulatedPlatform platform(row.machine);
    const Snapshot recorded = RecordSnapshot(platform.view());
    EXPECT_EQ(recorded.adapters.list.size(), row.listed);
    EXPECT_EQ(recorded.adapters.result, row.result);
    if (row.listed > 0) {
      EXPECT_EQ(recorded.adapters.list.back().address, row.machine.adapters.list.back().address);
    }
  }
}

}  // namespace
}  // namespace orv::probe
