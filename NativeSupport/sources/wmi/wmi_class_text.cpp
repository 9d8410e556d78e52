#include "sources/wmi/wmi_class_text.h"

#include <algorithm>
#include <string>

#include "sources/wmi/ansi_text.h"
#include "sources/wmi/wmi_query_run.h"

namespace orv {
namespace {

// A text value counts up to its first NUL, whatever length the string claims beyond it.
class AppendText final : public WmiValueSink {
 public:
  explicit AppendText(std::u16string& gathered) : gathered_(gathered) {}
  void Take(WmiValueKind kind, std::u16string_view stored) override {
    if (kind != WmiValueKind::Text) return;
    gathered_.append(stored.substr(0, std::min(stored.find(u'\0'), stored.size())));
  }

 private:
  std::u16string& gathered_;
};

class GatherProperties final : public WmiObjectAction {
 public:
  GatherProperties(const WmiQuery& wmi, std::span<const char16_t* const> properties, std::u16string& gathered)
      : wmi_(wmi), properties_(properties), append_(gathered) {}
  void Visit(WmiReference object) override {
    // A property that cannot be read contributes nothing, as a null one does.
    for (const char16_t* name : properties_) static_cast<void>(wmi_.ReadProperty(object, name, append_));
  }

 private:
  const WmiQuery& wmi_;
  std::span<const char16_t* const> properties_;
  AppendText append_;
};

}  // namespace

WmiClassText ReadWmiClassText(const WmiQuery& wmi, const AnsiConversion& ansi, const char* query,
                              std::span<const char16_t* const> properties) {
  std::u16string gathered;
  GatherProperties gather(wmi, properties, gathered);
  if (RunWmiQuery(wmi, query, gather) != WmiRunEnd::Completed) return {};
  return {true, ToAnsiText(ansi, gathered)};
}

SourceBytes CollectBaseBoardProperties(const WmiQuery& wmi, const AnsiConversion& ansi) {
  return ReadWmiClassText(wmi, ansi, kBaseBoardQuery, kBaseBoardPropertyList).text;
}

SourceBytes CollectBiosProperties(const WmiQuery& wmi, const AnsiConversion& ansi) {
  return ReadWmiClassText(wmi, ansi, kBiosQuery, kBiosPropertyList).text;
}

}  // namespace orv
