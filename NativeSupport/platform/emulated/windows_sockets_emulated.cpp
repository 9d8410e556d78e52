#include "platform/emulated/windows_sockets_emulated.h"

#include <algorithm>

namespace orv {

std::uint32_t EmulatedWindowsSockets::Startup(std::uint16_t version) const {
  constexpr std::uint32_t kWsaSysNotReady = 10091;     // WSASYSNOTREADY
  constexpr std::uint32_t kWsaVerNotSupported = 10092;  // WSAVERNOTSUPPORTED
  if (!sockets_.startup) return kWsaSysNotReady;
  if (version != 0x0202) return kWsaVerNotSupported;  // the library asks for 2.2 only
  ++running_;
  ++startups_;
  return 0;
}

// A clean-up without a start-up to release fails (WSANOTINITIALISED) and changes nothing.
void EmulatedWindowsSockets::Cleanup() const {
  std::uint32_t count = running_;
  while (count > 0 && !running_.compare_exchange_weak(count, count - 1)) {
  }
  if (count > 0) ++cleanups_;
}

// Fails while nothing runs Windows Sockets (WSANOTINITIALISED), and for a name that does not
// fit the area with its zero (WSAEFAULT), as on Windows.
bool EmulatedWindowsSockets::GetHostName(std::span<std::uint8_t> area) const {
  if (running_ == 0 || !sockets_.hostName || sockets_.hostName->size() + 1 > area.size()) return false;
  std::copy(sockets_.hostName->begin(), sockets_.hostName->end(), area.begin());
  area[sockets_.hostName->size()] = 0;
  return true;
}

// The resolver knows the snapshot's host name only, as far as its first zero (all a C string
// of it can say): a name passed on wrongly does not resolve.
std::optional<Ipv4Address> EmulatedWindowsSockets::FirstHostAddress(std::span<const std::uint8_t> name) const {
  if (running_ == 0 || !sockets_.hostName || !sockets_.addresses) return std::nullopt;
  const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
  const auto known = std::find(sockets_.hostName->begin(), sockets_.hostName->end(), std::uint8_t{0});
  if (end == name.end() || !std::equal(name.begin(), end, sockets_.hostName->begin(), known)) return std::nullopt;
  if (sockets_.addresses->empty()) return std::nullopt;
  return sockets_.addresses->front();
}

Ipv4Text EmulatedWindowsSockets::AddressText(const Ipv4Address& address) const {
  return DottedAddressText(address);
}

Ipv4Text DottedAddressText(const Ipv4Address& address) {
  Ipv4Text text;
  const auto put = [&text](char c) { text.bytes[text.count++] = static_cast<std::uint8_t>(c); };
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (i > 0) put('.');
    const std::uint8_t b = address[i];
    if (b >= 100) put(static_cast<char>('0' + b / 100));
    if (b >= 10) put(static_cast<char>('0' + b / 10 % 10));
    put(static_cast<char>('0' + b % 10));
  }
  return text;
}

}  // namespace orv
