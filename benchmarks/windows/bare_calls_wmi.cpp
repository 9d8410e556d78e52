#include "bare_calls_wmi.h"

#include <array>

#include "platform/win32/win32.h"

#include <objbase.h>
#include <oleauto.h>
#include <wbemcli.h>

namespace orv::winbench {
namespace {

// {4590F811-1D3A-11D0-891F-00AA004B2E24} and {DC12A687-737F-11CF-884D-00AA004B2E24}
constexpr CLSID kWbemLocatorClass = {0x4590F811, 0x1D3A, 0x11D0, {0x89, 0x1F, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
constexpr IID kWbemLocatorInterface = {0xDC12A687, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};

constexpr std::array<const wchar_t*, 16> kBoardProperties = {
    L"Caption",      L"CreationClassName",       L"Description",  L"Manufacturer",
    L"Model",        L"Name",                    L"OtherIdentifyingInfo", L"PartNumber",
    L"Product",      L"RequirementsDescription", L"SerialNumber", L"SKU",
    L"SlotLayout",   L"Status",                  L"Tag",          L"Version"};
constexpr std::array<const wchar_t*, 12> kBiosProperties = {
    L"BuildNumber",        L"Caption",         L"CodeSet",      L"Description",
    L"IdentificationCode", L"LanguageEdition", L"Manufacturer", L"Name",
    L"OtherTargetOS",      L"SerialNumber",    L"SoftwareElementID", L"Version"};

BSTR Widened(const char* text) {
  std::array<wchar_t, 64> wide{};
  ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), static_cast<int>(wide.size()));
  return ::SysAllocString(wide.data());
}

// Locator, connection, blanket, query, every object's properties in order, then the text's one
// conversion to the ANSI code page. The text is gathered in a fixed area here: what the
// library's gathering costs beyond that is what is measured.
template <std::size_t N>
void ClassText(const char* query, const std::array<const wchar_t*, N>& properties) {
  IWbemLocator* locator = nullptr;
  if (FAILED(::CoCreateInstance(kWbemLocatorClass, nullptr, CLSCTX_INPROC_SERVER, kWbemLocatorInterface,
                                reinterpret_cast<void**>(&locator)))) {
    return;
  }
  IWbemServices* services = nullptr;
  const BSTR nameSpace = ::SysAllocString(L"ROOT\\CIMV2");
  const HRESULT connected = locator->ConnectServer(nameSpace, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services);
  ::SysFreeString(nameSpace);
  std::array<wchar_t, 4096> gathered{};
  std::size_t length = 0;
  if (SUCCEEDED(connected) &&
      SUCCEEDED(::CoSetProxyBlanket(services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                                    RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE))) {
    const BSTR text = Widened(query);
    const BSTR language = Widened("WQL");
    IEnumWbemClassObject* objects = nullptr;
    const HRESULT ran = services->ExecQuery(language, text, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                            nullptr, &objects);
    ::SysFreeString(language);
    ::SysFreeString(text);
    if (SUCCEEDED(ran)) {
      for (;;) {
        IWbemClassObject* object = nullptr;
        ULONG delivered = 0;
        objects->Next(static_cast<long>(WBEM_INFINITE), 1, &object, &delivered);
        if (delivered != 1) break;
        for (const wchar_t* name : properties) {
          VARIANT value;
          ::VariantInit(&value);
          if (SUCCEEDED(object->Get(name, 0, &value, nullptr, nullptr)) && value.vt == VT_BSTR && value.bstrVal) {
            for (const wchar_t* c = value.bstrVal; *c != 0 && length + 1 < gathered.size(); ++c) gathered[length++] = *c;
          }
          ::VariantClear(&value);
        }
        object->Release();
      }
      objects->Release();
    }
  }
  if (services != nullptr) services->Release();
  locator->Release();
  if (length > 0) {
    std::array<char, 4097> ansi{};
    ::WideCharToMultiByte(CP_ACP, 0, gathered.data(), -1, ansi.data(), static_cast<int>(length), nullptr, nullptr);
  }
}

}  // namespace

void BaseBoardText() { ClassText("SELECT * FROM Win32_BaseBoard", kBoardProperties); }
void BiosText() { ClassText("SELECT * FROM Win32_BIOS", kBiosProperties); }

}  // namespace orv::winbench
