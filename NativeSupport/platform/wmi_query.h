#pragma once
// One WMI query over COM, as the operations the query logic is allowed: create the locator,
// connect, set the security blanket, run the query, take the next object, read a property,
// release, and the COM strings that connect and run query take. The logic holds every
// reference and string it is handed in an owner of its own and gives each back exactly once,
// so that the order of releases is decided in one place for every binding.

#include <cstdint>
#include <cstddef>
#include <string_view>

namespace orv {

// Which of the four interfaces a reference is; the binding needs it to release the reference.
enum class WmiInterface : std::uint8_t { Locator, Services, Enumerator, Object };

// A COM interface reference made by the binding; opaque to the logic. Null: nothing was made.
struct WmiReference {
  void* raw = nullptr;
  [[nodiscard]] bool held() const { return raw != nullptr; }
};

// A COM string (BSTR) made by the binding; opaque to the logic. Never null once made.
struct WmiString {
  void* raw = nullptr;
};

// The longest narrow text WidenString takes, terminating zero excluded: the query texts are
// fixed literals far below it, so their widening needs no allocation of its own.
inline constexpr std::size_t kMaxWidenedText = 63;

// What a successful property read held. `VT_BSTR` is Text, `VT_NULL` Null, any other type Other.
enum class WmiValueKind : std::uint8_t { Text, Null, Other };

// Takes a property's value while the binding still holds it; the binding clears the value
// (VariantClear) as soon as Take returns.
class WmiValueSink {
 public:
  // `stored` is a Text value's characters as far as the string's stored length goes, NULs
  // included (empty for a null string pointer, and for the other kinds).
  virtual void Take(WmiValueKind kind, std::u16string_view stored) = 0;

 protected:
  ~WmiValueSink() = default;
};

class WmiQuery {
 public:
  virtual ~WmiQuery() = default;

  // CoCreateInstance of the WMI locator, in-process; null when it fails (COM not initialised).
  [[nodiscard]] virtual WmiReference CreateLocator() const = 0;
  // IWbemLocator::ConnectServer to `nameSpace`, every other argument null or 0; null on failure.
  [[nodiscard]] virtual WmiReference Connect(WmiReference locator, WmiString nameSpace) const = 0;
  // CoSetProxyBlanket on the services: Windows NT authentication per call, impersonation.
  [[nodiscard]] virtual bool SetBlanket(WmiReference services) const = 0;
  // IWbemServices::ExecQuery, forward-only and returning at once; null on failure.
  [[nodiscard]] virtual WmiReference RunQuery(WmiReference services, WmiString language, WmiString text) const = 0;
  // IEnumWbemClassObject::Next for one object without time limit; null when none was delivered,
  // which ends the enumeration whatever the reason.
  [[nodiscard]] virtual WmiReference NextObject(WmiReference enumerator) const = 0;
  // IWbemClassObject::Get(name, 0, value, null, null) with `name` zero-terminated. On success the
  // value goes to `sink`; false, and no call of the sink, when Get fails.
  virtual bool ReadProperty(WmiReference object, const char16_t* name, WmiValueSink& sink) const = 0;
  // Gives one reference back (IUnknown::Release).
  virtual void Release(WmiInterface kind, WmiReference reference) const noexcept = 0;

  // SysAllocString of a zero-terminated wide text. Throws std::bad_alloc when memory runs out.
  [[nodiscard]] virtual WmiString MakeString(const char16_t* text) const = 0;
  // The zero-terminated narrow text (at most kMaxWidenedText bytes before its zero) widened
  // through the system ANSI code page, then made a COM string. Throws std::bad_alloc when either
  // step fails.
  [[nodiscard]] virtual WmiString WidenString(const char* text) const = 0;
  // SysFreeString.
  virtual void FreeString(WmiString text) const noexcept = 0;
};

}  // namespace orv
