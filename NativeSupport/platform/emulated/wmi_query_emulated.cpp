#include "platform/emulated/wmi_query_emulated.h"

#include <algorithm>
#include <string>


namespace orv {
namespace {

struct EmulatedLocator {};
struct EmulatedServices {};
struct EmulatedEnumerator {
  const SnapshotWmiClass* wmiClass;  // null: a class the snapshot does not list, which has no objects
  std::size_t delivered = 0;
};
struct EmulatedObject {
  const SnapshotWmiObject& object;
};
struct EmulatedString {
  std::u16string text;
};

const std::u16string& TextOf(WmiString s) { return static_cast<const EmulatedString*>(s.raw)->text; }

// WMI compares names without regard to ASCII case; a non-ASCII character matches only itself,
// and the snapshot's names are UTF-8, so such a name never matches a wide character here.
bool SameName(std::u16string_view wide, std::string_view narrow) {
  constexpr auto lower = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; };
  return std::equal(wide.begin(), wide.end(), narrow.begin(), narrow.end(), [&](char16_t w, char n) {
    const auto byte = static_cast<unsigned char>(n);
    return w < 0x80 && byte < 0x80 && lower(w) == lower(byte);
  });
}

// The only query form the library sends; anything else is an invalid query, as WMI answers it.
constexpr std::string_view kSelectAllFrom = "SELECT * FROM ";

bool ClassQuery(std::u16string_view text, std::u16string_view& className) {
  if (text.size() <= kSelectAllFrom.size() || !SameName(text.substr(0, kSelectAllFrom.size()), kSelectAllFrom)) {
    return false;
  }
  className = text.substr(kSelectAllFrom.size());
  return true;
}

}  // namespace

WmiReference EmulatedWmiQuery::CreateLocator() const {
  if (!wmi_.com) return {};
  return {new EmulatedLocator};
}

WmiReference EmulatedWmiQuery::Connect(WmiReference, WmiString nameSpace) const {
  if (!wmi_.connect || !SameName(TextOf(nameSpace), "ROOT\\CIMV2")) return {};
  return {new EmulatedServices};
}

bool EmulatedWmiQuery::SetBlanket(WmiReference) const { return wmi_.blanket; }

WmiReference EmulatedWmiQuery::RunQuery(WmiReference, WmiString language, WmiString text) const {
  std::u16string_view className;
  if (!SameName(TextOf(language), "WQL") || !ClassQuery(TextOf(text), className)) return {};
  const auto found = std::find_if(wmi_.classes.begin(), wmi_.classes.end(),
                                  [&](const SnapshotWmiClass& c) { return SameName(className, c.name); });
  if (found == wmi_.classes.end()) return {new EmulatedEnumerator{nullptr}};
  if (found->queryFails) return {};
  return {new EmulatedEnumerator{&*found}};
}

WmiReference EmulatedWmiQuery::NextObject(WmiReference enumerator) const {
  auto& position = *static_cast<EmulatedEnumerator*>(enumerator.raw);
  const SnapshotWmiClass* wmiClass = position.wmiClass;
  if (wmiClass == nullptr || position.delivered >= wmiClass->objects.size()) return {};
  if (wmiClass->nextFailsAfter && position.delivered >= *wmiClass->nextFailsAfter) return {};
  return {new EmulatedObject{wmiClass->objects[position.delivered++]}};
}

bool EmulatedWmiQuery::ReadProperty(WmiReference object, const char16_t* name, WmiValueSink& sink) const {
  const auto& properties = static_cast<const EmulatedObject*>(object.raw)->object.properties;
  const std::u16string_view wanted(name);
  const auto found = std::find_if(properties.begin(), properties.end(),
                                  [&](const SnapshotWmiProperty& p) { return SameName(wanted, p.name); });
  if (found == properties.end()) return false;  // as Get answers WBEM_E_NOT_FOUND
  sink.Take(found->kind, found->kind == WmiValueKind::Text ? std::u16string_view(found->text) : std::u16string_view());
  return true;
}

void EmulatedWmiQuery::Release(WmiInterface kind, WmiReference reference) const noexcept {
  switch (kind) {
    case WmiInterface::Locator: delete static_cast<EmulatedLocator*>(reference.raw); break;
    case WmiInterface::Services: delete static_cast<EmulatedServices*>(reference.raw); break;
    case WmiInterface::Enumerator: delete static_cast<EmulatedEnumerator*>(reference.raw); break;
    case WmiInterface::Object: delete static_cast<EmulatedObject*>(reference.raw); break;
  }
}

WmiString EmulatedWmiQuery::MakeString(const char16_t* text) const { return {new EmulatedString{text}}; }

// The query texts are ASCII, which every ANSI code page widens to the same code units.
WmiString EmulatedWmiQuery::WidenString(const char* text) const {
  const std::string_view narrow(text);
  return {new EmulatedString{std::u16string(narrow.begin(), narrow.end())}};
}

void EmulatedWmiQuery::FreeString(WmiString text) const noexcept { delete static_cast<EmulatedString*>(text.raw); }

}  // namespace orv
