#pragma once
// The local IPv4 address for display: the first address of the machine's own host name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/windows_sockets.h"

namespace orv {

// gethostname gets 64 bytes: a name that does not fit with its zero gives no address.
inline constexpr std::size_t kHostNameAreaSize = 64;
using HostNameArea = std::array<std::uint8_t, kHostNameAreaSize>;

// gethostname into a zeroed area. nullopt when it fails, or when the platform filled the whole
// area without a zero, which could not be passed on as a name.
[[nodiscard]] std::optional<HostNameArea> ReadHostName(const WindowsSockets& sockets);

// The dotted text inet_ntoa makes of the host name's first address, without a zero; empty when
// any step fails. Windows Sockets is started for the call and released before it returns, the
// text having been copied first, into a bounded text: the call allocates nothing.
[[nodiscard]] Ipv4Text CollectLocalIpV4(const WindowsSockets& sockets);

}  // namespace orv
