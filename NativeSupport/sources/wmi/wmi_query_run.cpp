#include "sources/wmi/wmi_query_run.h"

namespace orv {
namespace {

// Each COM string is made just before the call that takes it and freed just after, whatever
// the call answered: the scopes below end right after the call.
WmiReference Connect(const WmiQuery& wmi, const HeldLocator& locator) {
  const HeldString nameSpace(wmi, wmi.MakeString(kWmiNamespace));
  return wmi.Connect(locator.get(), nameSpace.get());
}

// The text is made before the language and, being declared first, freed after it.
WmiReference RunQuery(const WmiQuery& wmi, const HeldServices& services, const char* queryText) {
  const HeldString text(wmi, wmi.WidenString(queryText));
  const HeldString language(wmi, wmi.WidenString(kWmiQueryLanguage));
  return wmi.RunQuery(services.get(), language.get(), text.get());
}

}  // namespace

WmiRunEnd ConnectWmiServices(const WmiQuery& wmi, HeldLocator& locator, HeldServices& services) {
  services.Adopt(Connect(wmi, locator));
  if (!services.held()) {
    locator.Release();
    return WmiRunEnd::NoConnection;
  }
  if (!wmi.SetBlanket(services.get())) {
    services.Release();
    locator.Release();
    return WmiRunEnd::NoBlanket;
  }
  return WmiRunEnd::Completed;
}

WmiRunEnd RunWmiQuery(const WmiQuery& wmi, const char* queryText, WmiObjectAction& action) {
  // Declared in the order obtained, so that leaving this scope by any path releases the
  // enumerator, then the services, then the locator.
  HeldLocator locator(wmi, wmi.CreateLocator());
  if (!locator.held()) return WmiRunEnd::NoLocator;
  HeldServices services(wmi);
  if (const WmiRunEnd end = ConnectWmiServices(wmi, locator, services); end != WmiRunEnd::Completed) return end;
  HeldEnumerator enumerator(wmi, RunQuery(wmi, services, queryText));
  if (!enumerator.held()) return WmiRunEnd::QueryFailed;
  for (;;) {
    // Released at the end of each turn, before the next object is asked for.
    const HeldObject object(wmi, wmi.NextObject(enumerator.get()));
    if (!object.held()) break;
    action.Visit(object.get());
  }
  return WmiRunEnd::Completed;
}

}  // namespace orv
