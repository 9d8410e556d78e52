// Replayed WMI answers only the connection and the query the library makes: another namespace,
// query language or query form fails, as WMI refuses them, so a replay also checks what the
// library asks. Names match without regard to ASCII case, as WMI matches them.

#include "platform/emulated/wmi_query_emulated.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace orv {
namespace {

struct QueryCase {
  const char* name;
  const char16_t* nameSpace;
  const char* language;
  const char* query;
  bool delivers;  // connects, runs the query and delivers the one Win32_BIOS object
};
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class EmulatedWmiQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(EmulatedWmiQueryTest, AnswersOnlyTheLibrarysConnectionAndQuery) {
  const QueryCase& c = GetParam();
  Snapshot machine;
  machine.wmi.classes = {{"Win32_BIOS", false, std::nullopt, {{{{"Name", WmiValueKind::Text, u"N"}}}}}};
  const EmulatedWmiQuery wmi(machine);
  const WmiReference locator = wmi.CreateLocator();
  ASSERT_TRUE(locator.held());
  const WmiString nameSpace = wmi.MakeString(c.nameSpace);
  const WmiReference services = wmi.Connect(locator, nameSpace);
  wmi.FreeString(nameSpace);
  bool delivered = false;
  if (services.held()) {
    const WmiString language = wmi.WidenString(c.language);
    const WmiString text = wmi.WidenString(c.query);
    const WmiReference enumerator = wmi.RunQuery(services, language, text);
    wmi.FreeString(language);
    wmi.FreeString(text);
    if (enumerator.held()) {
      const WmiReference object = wmi.NextObject(enumerator);
      delivered = object.held();
      if (object.held()) wmi.Release(WmiInterface::Object, object);
      wmi.Release(WmiInterface::Enumerator, enumerator);
    }
    wmi.Release(WmiInterface::Services, services);
  }
  wmi.Release(WmiInterface::Locator, locator);
  EXPECT_EQ(delivered, c.delivers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmulatedWmiQueryTest,
    ::testing::Values(QueryCase{"TheLibrarysQuery", u"ROOT\\CIMV2", "WQL", "SELECT * FROM Win32_BIOS", true},
                      QueryCase{"NamesInAnotherCase", u"root\\cimv2", "wql", "select * from win32_bios", true},
                      QueryCase{"OtherNamespace", u"ROOT\\WMI", "WQL", "SELECT * FROM Win32_BIOS", false},
                      QueryCase{"OtherLanguage", u"ROOT\\CIMV2", "SQL", "SELECT * FROM Win32_BIOS", false},
                      QueryCase{"SelectedProperties", u"ROOT\\CIMV2", "WQL", "SELECT Name FROM Win32_BIOS", false},
                      QueryCase{"ClassNotListed", u"ROOT\\CIMV2", "WQL", "SELECT * FROM Win32_BaseBoard", false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv
