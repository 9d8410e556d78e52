#include "platform/win32/adapter_query_win32.h"

#include <algorithm>
#include <cstddef>

#include "platform/adapter_info_layout.h"
#include "platform/win32/system_library.h"
#include "platform/win32/win32.h"

#include <iphlpapi.h>

namespace orv::win32 {
namespace {

// The portable walk reads the records by these offsets; they must be the platform's.
static_assert(sizeof(IP_ADAPTER_INFO) == kAdapterInfoRecordSize);
static_assert(alignof(IP_ADAPTER_INFO) == kAdapterInfoAlignment);
static_assert(offsetof(IP_ADAPTER_INFO, Next) == kAdapterInfoNextOffset);
static_assert(offsetof(IP_ADAPTER_INFO, Description) == kAdapterInfoDescriptionOffset);
static_assert(sizeof(IP_ADAPTER_INFO::Description) == kAdapterInfoDescriptionSize);
static_assert(offsetof(IP_ADAPTER_INFO, Address) == kAdapterInfoAddressOffset);
static_assert(sizeof(IP_ADAPTER_INFO::Address) == kAdapterInfoAddressSize);
static_assert(offsetof(IP_ADAPTER_INFO, Type) == kAdapterInfoTypeOffset);

using GetAdaptersInfoCall = ULONG(WINAPI*)(PIP_ADAPTER_INFO, PULONG);

// A failure to reach the function is a failed call; its code is never taken for success.
std::uint32_t FailedCall(DWORD error) { return error != ERROR_SUCCESS ? error : ERROR_NOT_SUPPORTED; }

}  // namespace

// iphlpapi.dll is not one of the system's known DLLs, so a static import would be resolved
// through the host's search order, and a copy planted beside the host would run inside it.
// Only the system folder's copy is loaded here, for the length of the call.
std::uint32_t Win32AdapterQuery::ListAdapters(std::span<std::uint8_t> buffer, std::uint32_t& size) const {
  const UniqueModule iphlpapi = LoadSystemLibrary(L"iphlpapi.dll");
  if (!iphlpapi.valid()) return FailedCall(::GetLastError());
  const auto getAdaptersInfo = reinterpret_cast<GetAdaptersInfoCall>(
      reinterpret_cast<void*>(::GetProcAddress(iphlpapi.get(), "GetAdaptersInfo")));
  if (getAdaptersInfo == nullptr) return FailedCall(::GetLastError());
  ULONG capacity = static_cast<ULONG>(std::min<std::size_t>(size, buffer.size()));
  const ULONG status = getAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &capacity);
  size = capacity;
  return status;
}

}  // namespace orv::win32
