#pragma once
// Windows Sockets, as far as the library resolves its own host name.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "bytes.h"

namespace orv {

// Four bytes in network order, as they stand in a host entry.
using Ipv4Address = std::array<std::uint8_t, 4>;

class WindowsSockets {
 public:
  virtual ~WindowsSockets() = default;

  // WSAStartup for `version`: 0 when it succeeded, which must be matched by one Cleanup; else
  // the error it reports.
  [[nodiscard]] virtual std::uint32_t Startup(std::uint16_t version) const = 0;

  // WSACleanup.
  virtual void Cleanup() const = 0;

  // gethostname with the whole area and its size as the length; false on SOCKET_ERROR.
  [[nodiscard]] virtual bool GetHostName(std::span<std::uint8_t> area) const = 0;

  // gethostbyname with `name`, which holds a zero byte, then the first entry of h_addr_list;
  // nullopt when the name does not resolve or the entry lists no address.
  [[nodiscard]] virtual std::optional<Ipv4Address> FirstHostAddress(std::span<const std::uint8_t> name) const = 0;

  // inet_ntoa: the dotted text of the address, without its zero, copied while it is valid.
  [[nodiscard]] virtual DisplayText AddressText(const Ipv4Address& address) const = 0;
};

}  // namespace orv
