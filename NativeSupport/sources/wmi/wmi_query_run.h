#pragma once
// One WMI query from locator to release: the connection to ROOT\CIMV2 with its security
// blanket, the query, and each delivered object handed to an action while it is held.

#include "platform/wmi_query.h"
#include "sources/wmi/wmi_references.h"

namespace orv {

inline constexpr char16_t kWmiNamespace[] = u"ROOT\\CIMV2";
inline constexpr char kWmiQueryLanguage[] = "WQL";

// How far a run got. Only Completed counts as success; the others say which step failed, for
// the recorder, which must write down the failing step rather than just that one failed.
enum class WmiRunEnd { NoLocator, NoConnection, NoBlanket, QueryFailed, Completed };

// Runs once for each object the query delivers, in delivery order, while the object is held.
class WmiObjectAction {
 public:
  virtual void Visit(WmiReference object) = 0;

 protected:
  ~WmiObjectAction() = default;
};

// Connects the held locator to ROOT\CIMV2 and sets the blanket on the connection. On success
// `services` holds the connection and Completed is returned; on failure the connection and the
// locator have both been released and the failed step is returned.
[[nodiscard]] WmiRunEnd ConnectWmiServices(const WmiQuery& wmi, HeldLocator& locator, HeldServices& services);

// The whole run for one zero-terminated query text (at most kMaxWidenedText bytes). Completed when the query
// itself succeeded, however many objects came (none included); otherwise `action` never ran.
// Nothing is held when it returns or throws. The library never initialises COM: on a thread
// without it the locator cannot be made and the run ends there, with no other COM call.
[[nodiscard]] WmiRunEnd RunWmiQuery(const WmiQuery& wmi, const char* queryText, WmiObjectAction& action);

}  // namespace orv
