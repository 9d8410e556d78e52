#include "sources/network/local_ipv4.h"

#include <algorithm>

#include "sources/network/sockets_session.h"

namespace orv {

std::optional<HostNameArea> ReadHostName(const WindowsSockets& sockets) {
  HostNameArea area{};
  if (!sockets.GetHostName(area)) return std::nullopt;
  if (std::find(area.begin(), area.end(), std::uint8_t{0}) == area.end()) return std::nullopt;
  return area;
}

// The result of the start-up decides nothing here: when Windows Sockets did not start and the
// host does not run it either, gethostname fails, and when the host runs it the calls work.
Ipv4Text CollectLocalIpV4(const WindowsSockets& sockets) {
  const SocketsSession session(sockets);
  const auto name = ReadHostName(sockets);
  if (!name) return {};
  const auto address = sockets.FirstHostAddress(*name);
  if (!address) return {};
  return sockets.AddressText(*address);
}

}  // namespace orv
