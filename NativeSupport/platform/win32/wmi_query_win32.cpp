#include "platform/win32/wmi_query_win32.h"

#include <array>
#include <new>

#include "platform/win32/com_owners.h"
#include "platform/win32/win32.h"

#include <objbase.h>
#include <wbemcli.h>

namespace orv::win32 {
namespace {

// Our own copies of the two identifiers, so that no GUID library is linked in.
// {4590F811-1D3A-11D0-891F-00AA004B2E24}
constexpr CLSID kWbemLocatorClass = {0x4590F811, 0x1D3A, 0x11D0, {0x89, 0x1F, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
// {DC12A687-737F-11CF-884D-00AA004B2E24}
constexpr IID kWbemLocatorInterface = {0xDC12A687, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};

constexpr long kQueryFlags = WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY;  // 0x30

template <class Interface>
Interface* As(WmiReference reference) {
  return static_cast<Interface*>(reference.raw);
}

BSTR AsBstr(WmiString text) { return static_cast<BSTR>(text.raw); }

// What a succeeding call put in its out-parameter becomes the logic's to release. A failing
// call's out-parameter is not ours: COM says it is null then, and whatever else it holds is not
// a reference we were given.
template <class Interface>
WmiReference HandOver(HRESULT hr, ComPtr<Interface>& out) {
  Interface* p = out.release();
  return SUCCEEDED(hr) ? WmiReference{p} : WmiReference{};
}

// The reference goes to an owner that releases it at once.
template <class Interface>
void ReleaseAs(WmiReference reference) {
  const ComPtr<Interface> released(As<Interface>(reference));
}

}  // namespace

WmiReference Win32WmiQuery::CreateLocator() const {
  ComPtr<IWbemLocator> locator;
  const HRESULT hr = ::CoCreateInstance(kWbemLocatorClass, nullptr, CLSCTX_INPROC_SERVER, kWbemLocatorInterface,
                                        reinterpret_cast<void**>(locator.put()));
  return HandOver(hr, locator);
}

WmiReference Win32WmiQuery::Connect(WmiReference locator, WmiString nameSpace) const {
  ComPtr<IWbemServices> services;
  const HRESULT hr = As<IWbemLocator>(locator)->ConnectServer(AsBstr(nameSpace), nullptr, nullptr, nullptr, 0,
                                                              nullptr, nullptr, services.put());
  return HandOver(hr, services);
}

bool Win32WmiQuery::SetBlanket(WmiReference services) const {
  return SUCCEEDED(::CoSetProxyBlanket(As<IWbemServices>(services), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                                       RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE));
}

WmiReference Win32WmiQuery::RunQuery(WmiReference services, WmiString language, WmiString text) const {
  ComPtr<IEnumWbemClassObject> enumerator;
  const HRESULT hr = As<IWbemServices>(services)->ExecQuery(AsBstr(language), AsBstr(text), kQueryFlags, nullptr,
                                                            enumerator.put());
  return HandOver(hr, enumerator);
}

WmiReference Win32WmiQuery::NextObject(WmiReference enumerator) const {
  ComPtr<IWbemClassObject> object;
  ULONG delivered = 0;
  // Only the count is read: a failing call delivers nothing, which ends the enumeration like its
  // end does. A count of one with no object, which no provider should answer, reads the same.
  static_cast<void>(As<IEnumWbemClassObject>(enumerator)->Next(static_cast<long>(WBEM_INFINITE), 1, object.put(),
                                                               &delivered));
  IWbemClassObject* p = object.release();
  return delivered == 1 ? WmiReference{p} : WmiReference{};
}

bool Win32WmiQuery::ReadProperty(WmiReference object, const char16_t* name, WmiValueSink& sink) const {
  Variant value;  // cleared on every path, whatever type Get put in it
  if (FAILED(As<IWbemClassObject>(object)->Get(reinterpret_cast<LPCWSTR>(name), 0, value.put(), nullptr, nullptr))) {
    return false;
  }
  const VARIANT& v = value.get();
  if (v.vt == VT_BSTR) {
    // The stored length bounds the view; a BSTR always has a zero just after it, so stopping at
    // the first NUL inside it is the same as stopping at the first NUL at all.
    const BSTR text = v.bstrVal;
    sink.Take(WmiValueKind::Text, text == nullptr ? std::u16string_view()
                                                  : std::u16string_view(reinterpret_cast<const char16_t*>(text),
                                                                        ::SysStringLen(text)));
  } else {
    sink.Take(v.vt == VT_NULL ? WmiValueKind::Null : WmiValueKind::Other, {});
  }
  return true;
}

void Win32WmiQuery::Release(WmiInterface kind, WmiReference reference) const noexcept {
  switch (kind) {
    case WmiInterface::Locator: ReleaseAs<IWbemLocator>(reference); break;
    case WmiInterface::Services: ReleaseAs<IWbemServices>(reference); break;
    case WmiInterface::Enumerator: ReleaseAs<IEnumWbemClassObject>(reference); break;
    case WmiInterface::Object: ReleaseAs<IWbemClassObject>(reference); break;
  }
}

// SysAllocString of a text fails only when memory runs out: the one failure that is raised.
WmiString Win32WmiQuery::MakeString(const char16_t* text) const {
  UniqueBstr made(::SysAllocString(reinterpret_cast<const OLECHAR*>(text)));
  if (!made.valid()) throw std::bad_alloc();
  return {made.release()};
}

// The query texts are short literals, so the wide form fits a buffer on the stack; widening one
// into it can only fail when the system itself cannot serve the call, which is raised as running
// out of memory too.
WmiString Win32WmiQuery::WidenString(const char* text) const {
  std::array<wchar_t, kMaxWidenedText + 1> wide{};
  if (::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), static_cast<int>(wide.size())) == 0) {
    throw std::bad_alloc();
  }
  return MakeString(reinterpret_cast<const char16_t*>(wide.data()));
}

void Win32WmiQuery::FreeString(WmiString text) const noexcept { ::SysFreeString(AsBstr(text)); }

}  // namespace orv::win32
