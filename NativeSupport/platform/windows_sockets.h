#pragma once
// Windows Sockets, as far as the library resolves its own host name.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orv {

// Four bytes in network order, as they stand in a host entry.
using Ipv4Address = std::array<std::uint8_t, 4>;

// The dotted text of an address, held in place: at most 15 bytes ("255.255.255.255"), no zero.
struct Ipv4Text {
  std::array<std::uint8_t, 15> bytes{};
  std::size_t count = 0;

  [[nodiscard]] std::span<const std::uint8_t> view() const {
    return std::span(bytes).first(std::min(count, bytes.size()));
  }
};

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

  // inet_ntoa: the dotted text of the address, without its zero, copied while it is valid;
  // empty when inet_ntoa fails.
  [[nodiscard]] virtual Ipv4Text AddressText(const Ipv4Address& address) const = 0;
};

}  // namespace orv
