#include "platform/win32/windows_sockets_win32.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/win32.h"

#include <winsock2.h>

namespace orv::win32 {

std::uint32_t Win32WindowsSockets::Startup(std::uint16_t version) const {
  WSADATA data{};
  return static_cast<std::uint32_t>(::WSAStartup(version, &data));
}

void Win32WindowsSockets::Cleanup() const { static_cast<void>(::WSACleanup()); }

bool Win32WindowsSockets::GetHostName(std::span<std::uint8_t> area) const {
  return ::gethostname(reinterpret_cast<char*>(area.data()), static_cast<int>(area.size())) != SOCKET_ERROR;
}

// The host entry is Windows Sockets' own per-thread storage, valid until the thread's next
// call: the address is copied out at once.
std::optional<Ipv4Address> Win32WindowsSockets::FirstHostAddress(std::span<const std::uint8_t> name) const {
  const hostent* entry = ::gethostbyname(reinterpret_cast<const char*>(name.data()));
  if (entry == nullptr || entry->h_addr_list == nullptr || entry->h_addr_list[0] == nullptr) return std::nullopt;
  Ipv4Address address{};
  std::memcpy(address.data(), entry->h_addr_list[0], address.size());
  return address;
}

// inet_ntoa's text lives in the same per-thread storage and is at most 15 characters
// ("255.255.255.255"); the copy never looks further than that and its zero.
Ipv4Text Win32WindowsSockets::AddressText(const Ipv4Address& address) const {
  in_addr in{};
  std::memcpy(&in, address.data(), address.size());
  const char* text = ::inet_ntoa(in);
  Ipv4Text copied;
  if (text == nullptr) return copied;
  const char* end = std::find(text, text + copied.bytes.size() + 1, '\0');
  if (end == text + copied.bytes.size() + 1) return copied;
  copied.count = static_cast<std::size_t>(end - text);
  std::copy(text, end, copied.bytes.begin());
  return copied;
}

}  // namespace orv::win32
