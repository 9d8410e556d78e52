#pragma once

#include "platform/adapter_query.h"

namespace orv::win32 {

// GetAdaptersInfo from the iphlpapi.dll of the system directory, loaded for the call.
class Win32AdapterQuery final : public AdapterQuery {
 public:
  std::uint32_t ListAdapters(std::span<std::uint8_t> buffer, std::uint32_t& size) const override;
};

}  // namespace orv::win32
