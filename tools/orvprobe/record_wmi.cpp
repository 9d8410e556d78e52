#include "record_wmi.h"

#include <span>
#include <string>
#include <string_view>

#include "sources/wmi/wmi_class_text.h"
#include "sources/wmi/wmi_query_run.h"

namespace orv::probe {
namespace {

// A value with its kind and its whole stored text, NULs included, so that replay cuts it where
// the source cuts it.
class RecordValueSink final : public WmiValueSink {
 public:
  void Take(WmiValueKind kind, std::u16string_view stored) override {
    property.kind = kind;
    property.text.assign(stored);
  }
  SnapshotWmiProperty property;
};

// The property names are ASCII, which reads the same in either width.
std::string NarrowName(std::u16string_view name) { return std::string(name.begin(), name.end()); }

// Every listed property of every delivered object. A property whose read fails is left out of
// the object, which is how a snapshot says that Get fails for it.
class RecordObjects final : public WmiObjectAction {
 public:
  RecordObjects(const WmiQuery& wmi, std::span<const char16_t* const> properties, SnapshotWmiClass& recorded)
      : wmi_(wmi), properties_(properties), recorded_(recorded) {}
  void Visit(WmiReference object) override {
    SnapshotWmiObject& recorded = recorded_.objects.emplace_back();
    for (const char16_t* name : properties_) {
      RecordValueSink value;
      value.property.name = NarrowName(name);
      if (wmi_.ReadProperty(object, name, value)) recorded.properties.push_back(std::move(value.property));
    }
  }

 private:
  const WmiQuery& wmi_;
  std::span<const char16_t* const> properties_;
  SnapshotWmiClass& recorded_;
};

// A step that fails before the query is the machine's, not the class's, and is written as such.
void RecordClass(const WmiQuery& wmi, const char* query, std::span<const char16_t* const> properties,
                 SnapshotWmi& recorded) {
  constexpr std::string_view kSelectAllFrom = "SELECT * FROM ";
  SnapshotWmiClass wmiClass;
  wmiClass.name = std::string(std::string_view(query).substr(kSelectAllFrom.size()));
  RecordObjects record(wmi, properties, wmiClass);
  switch (RunWmiQuery(wmi, query, record)) {
    case WmiRunEnd::NoLocator: recorded.com = false; return;
    case WmiRunEnd::NoConnection: recorded.connect = false; return;
    case WmiRunEnd::NoBlanket: recorded.blanket = false; return;
    case WmiRunEnd::QueryFailed: wmiClass.queryFails = true; break;
    case WmiRunEnd::Completed: break;
  }
  recorded.classes.push_back(std::move(wmiClass));
}

}  // namespace

SnapshotWmi RecordWmi(const WmiQuery& wmi) {
  SnapshotWmi recorded;
  RecordClass(wmi, kBaseBoardQuery, kBaseBoardPropertyList, recorded);
  RecordClass(wmi, kBiosQuery, kBiosPropertyList, recorded);
  return recorded;
}

}  // namespace orv::probe
