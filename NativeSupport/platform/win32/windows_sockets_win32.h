#pragma once

#include "platform/windows_sockets.h"

namespace orv::win32 {

class Win32WindowsSockets final : public WindowsSockets {
 public:
  std::uint32_t Startup(std::uint16_t version) const override;
  void Cleanup() const override;
  bool GetHostName(std::span<std::uint8_t> area) const override;
  std::optional<Ipv4Address> FirstHostAddress(std::span<const std::uint8_t> name) const override;
  Ipv4Text AddressText(const Ipv4Address& address) const override;
};

}  // namespace orv::win32
