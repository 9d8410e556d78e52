// The query run over emulated COM objects, with every call, release and string free written
// down: for each way a run can end, what was called, in which order, and that nothing is held
// afterwards, running out of memory included.

#include "sources/wmi/wmi_query_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/journaled_wmi_query.h"
#include "platform/emulated/wmi_query_emulated.h"

namespace orv {
namespace {

using ::testing::ElementsAreArray;
using Journal = std::vector<std::string>;

constexpr char kQuery[] = "SELECT * FROM Win32_BIOS";

SnapshotWmiObject Object(std::u16string name) { return {{{"Name", WmiValueKind::Text, std::move(name)}}}; }

// Writes each visit into the same journal, so that its place among the releases shows.
class VisitRecorder final : public WmiObjectAction {
 public:
  explicit VisitRecorder(Journal& journal) : journal_(journal) {}
  void Visit(WmiReference) override {
    journal_.push_back("Visit");
    if (++visits == throwOnVisit) throw std::bad_alloc();
  }
  int visits = 0;
  int throwOnVisit = 0;

 private:
  Journal& journal_;
};

const Journal kConnected = {"CreateLocator: made", "MakeString ROOT\\CIMV2", "Connect: made",
                            "FreeString ROOT\\CIMV2", "SetBlanket: set"};
const Journal kQueried = {"MakeString SELECT * FROM Win32_BIOS", "MakeString WQL", "RunQuery: made",
                          "FreeString WQL", "FreeString SELECT * FROM Win32_BIOS"};
const Journal kAllReleased = {"Release enumerator", "Release services", "Release locator"};

Journal Join(std::initializer_list<Journal> parts) {
  Journal all;
  for (const Journal& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct RunCase {
  const char* name;
  SnapshotWmi wmi;
  WmiRunEnd end;
  int visits;
  Journal journal;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

SnapshotWmi Machine(bool com, bool connect, bool blanket, std::vector<SnapshotWmiClass> classes = {}) {
  return {com, connect, blanket, std::move(classes)};
}
SnapshotWmiClass Bios(std::vector<SnapshotWmiObject> objects, bool queryFails = false,
                      std::optional<std::uint32_t> nextFailsAfter = std::nullopt) {
  return {"Win32_BIOS", queryFails, nextFailsAfter, std::move(objects)};
}

std::vector<RunCase> RunCases() {
  return {
      // No COM on the thread: the locator is not made and nothing else is asked.
      {"NoCom", Machine(false, true, true), WmiRunEnd::NoLocator, 0, {"CreateLocator: none"}},
      {"FailedConnection", Machine(true, false, true), WmiRunEnd::NoConnection, 0,
       {"CreateLocator: made", "MakeString ROOT\\CIMV2", "Connect: none", "FreeString ROOT\\CIMV2", "Release locator"}},
      {"FailedBlanket", Machine(true, true, false), WmiRunEnd::NoBlanket, 0,
       {"CreateLocator: made", "MakeString ROOT\\CIMV2", "Connect: made", "FreeString ROOT\\CIMV2",
        "SetBlanket: failed", "Release services", "Release locator"}},
      {"FailedQuery", Machine(true, true, true, {Bios({Object(u"a")}, true)}), WmiRunEnd::QueryFailed, 0,
       Join({kConnected,
             {"MakeString SELECT * FROM Win32_BIOS", "MakeString WQL", "RunQuery: none", "FreeString WQL",
              "FreeString SELECT * FROM Win32_BIOS", "Release services", "Release locator"}})},
      {"NoObject", Machine(true, true, true, {Bios({})}), WmiRunEnd::Completed, 0,
       Join({kConnected, kQueried, {"NextObject: none"}, kAllReleased})},
      {"ClassNotListed", Machine(true, true, true), WmiRunEnd::Completed, 0,
       Join({kConnected, kQueried, {"NextObject: none"}, kAllReleased})},
      // Each object is released before the next is asked for.
      {"TwoObjects", Machine(true, true, true, {Bios({Object(u"a"), Object(u"b")})}), WmiRunEnd::Completed, 2,
       Join({kConnected, kQueried,
             {"NextObject: made", "Visit", "Release object", "NextObject: made", "Visit", "Release object",
              "NextObject: none"},
             kAllReleased})},
      // Next failing part-way ends the enumeration; the run still succeeded with what came.
      {"NextFailsAfterOne", Machine(true, true, true, {Bios({Object(u"a"), Object(u"b"), Object(u"c")}, false, 1)}),
       WmiRunEnd::Completed, 1,
       Join({kConnected, kQueried, {"NextObject: made", "Visit", "Release object", "NextObject: none"},
             kAllReleased})},
  };
}

class RunWmiQueryTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunWmiQueryTest, CallsReleasesAndFreesInOrderAndHoldsNothingAfterwards) {
  const RunCase& c = GetParam();
  Snapshot machine;
  machine.wmi = c.wmi;
  const EmulatedWmiQuery emulated(machine);
  test::JournaledWmiQuery wmi(emulated);
  VisitRecorder action(wmi.journal);
  EXPECT_EQ(RunWmiQuery(wmi, kQuery, action), c.end);
  EXPECT_EQ(action.visits, c.visits);
  EXPECT_THAT(wmi.journal, ElementsAreArray(c.journal));
  EXPECT_THAT(wmi.faults, ::testing::IsEmpty());
  EXPECT_EQ(wmi.referencesHeld(), 0u);
  EXPECT_EQ(wmi.stringsHeld(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunWmiQueryTest, ::testing::ValuesIn(RunCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// Running out of memory anywhere leaves as std::bad_alloc with every reference and string given
// back: at each of the three strings, and inside the action (the gathered text growing).
struct OutOfMemoryCase {
  const char* name;
  int failStringAt;
  int throwOnVisit;
  Journal journal;
};
void PrintTo(const OutOfMemoryCase& c, std::ostream* os) { *os << c.name; }

class RunWmiQueryOutOfMemoryTest : public ::testing::TestWithParam<OutOfMemoryCase> {};

TEST_P(RunWmiQueryOutOfMemoryTest, RaisesWithNothingHeld) {
  const OutOfMemoryCase& c = GetParam();
  Snapshot machine;
  machine.wmi.classes = {Bios({Object(u"a"), Object(u"b")})};
  const EmulatedWmiQuery emulated(machine);
  test::JournaledWmiQuery wmi(emulated);
  wmi.failStringAt = c.failStringAt;
  VisitRecorder action(wmi.journal);
  action.throwOnVisit = c.throwOnVisit;
  EXPECT_THROW(static_cast<void>(RunWmiQuery(wmi, kQuery, action)), std::bad_alloc);
  EXPECT_THAT(wmi.journal, ElementsAreArray(c.journal));
  EXPECT_THAT(wmi.faults, ::testing::IsEmpty());
  EXPECT_EQ(wmi.referencesHeld(), 0u);
  EXPECT_EQ(wmi.stringsHeld(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunWmiQueryOutOfMemoryTest,
    ::testing::Values(
        OutOfMemoryCase{"NamespaceString", 1, 0,
                        {"CreateLocator: made", "MakeString ROOT\\CIMV2: out of memory", "Release locator"}},
        OutOfMemoryCase{"QueryTextString", 2, 0,
                        Join({kConnected,
                              {"MakeString SELECT * FROM Win32_BIOS: out of memory", "Release services",
                               "Release locator"}})},
        OutOfMemoryCase{"LanguageString", 3, 0,
                        Join({kConnected,
                              {"MakeString SELECT * FROM Win32_BIOS", "MakeString WQL: out of memory",
                               "FreeString SELECT * FROM Win32_BIOS", "Release services", "Release locator"}})},
        OutOfMemoryCase{"InsideTheSecondVisit", 0, 2,
                        Join({kConnected, kQueried,
                              {"NextObject: made", "Visit", "Release object", "NextObject: made", "Visit",
                               "Release object"},
                              kAllReleased})}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv
