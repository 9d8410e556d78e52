#include "events/event_network.h"

#include <algorithm>

#include "events/event_values.h"
#include "hex_codec.h"

namespace orv::probe {
namespace {

constexpr std::uint32_t kEthernet = 6;   // IF_TYPE_ETHERNET_CSMACD
constexpr std::uint32_t kWireless = 71;  // IF_TYPE_IEEE80211
// The adapter list's fixed buffer holds 16 adapters; with more there is no value, with or
// without one more.
constexpr std::size_t kAdaptersThatFit = 16;
constexpr std::size_t kMacBytes = 6;

std::string AddressText(const SnapshotAdapter& adapter) {
  return EncodeHex(std::span<const std::uint8_t>(adapter.address).first(kMacBytes));
}

std::optional<std::array<std::uint8_t, 8>> ParseAddress(std::string_view text) {
  HexFault fault{};
  std::size_t index = 0;
  const std::optional<Bytes> bytes = DecodeHex(text, fault, index);
  if (!bytes || bytes->size() != kMacBytes) return std::nullopt;
  std::array<std::uint8_t, 8> address{};
  std::copy(bytes->begin(), bytes->end(), address.begin());
  return address;
}

// A locally administered address of our own (02-4F-52-56-..), the first one no adapter has.
std::array<std::uint8_t, 8> UnusedAddress(const SnapshotAdapters& adapters) {
  std::array<std::uint8_t, 8> address{0x02, 0x4F, 0x52, 0x56, 0x00, 0x01};
  while (std::any_of(adapters.list.begin(), adapters.list.end(), [&](const SnapshotAdapter& a) { return a.address == address; })) {
    ++address[5];
  }
  return address;
}

std::string ListRefusal(const SnapshotAdapters& adapters, std::size_t countAfter) {
  if (adapters.result && *adapters.result != 0) return "the adapter list fails (result " + std::to_string(*adapters.result) + "), before and after";
  if (adapters.list.size() > kAdaptersThatFit && countAfter > kAdaptersThatFit) {
    return "the snapshot lists " + std::to_string(adapters.list.size()) + " adapters: with more than 16 there is no value, before and after";
  }
  return {};
}

}  // namespace

EventOutcome AddEthernetAdapter(Snapshot& snapshot, const std::optional<std::string>& value) {
  SnapshotAdapters& adapters = snapshot.adapters;
  if (std::string why = ListRefusal(adapters, adapters.list.size() + 1); !why.empty()) return Refused(why);
  std::array<std::uint8_t, 8> address = UnusedAddress(adapters);
  if (value) {
    const auto given = ParseAddress(*value);
    if (!given) return Refused("the address must be 12 hex digits (6 bytes), such as 02004C4F4F51");
    address = *given;
  }
  // Windows lists an adapter it finds later after those it had.
  adapters.list.push_back({kEthernet, address, "docking station Ethernet"});
  return Applied("Ethernet adapter " + AddressText(adapters.list.back()) + " added");
}

EventOutcome RemoveEthernetAdapter(Snapshot& snapshot, const std::optional<std::string>& value) {
  SnapshotAdapters& adapters = snapshot.adapters;
  if (std::string why = ListRefusal(adapters, adapters.list.size() - std::min<std::size_t>(adapters.list.size(), 1)); !why.empty()) {
    return Refused(why);
  }
  std::optional<std::array<std::uint8_t, 8>> wanted;
  if (value) {
    wanted = ParseAddress(*value);
    if (!wanted) return Refused("the address must be 12 hex digits (6 bytes), such as 001A2B3C4D5E");
  }
  // The last Ethernet adapter listed, as the one plugged in last, or the one with the address.
  const auto found = std::find_if(adapters.list.rbegin(), adapters.list.rend(), [&](const SnapshotAdapter& a) {
    return a.type == kEthernet && (!wanted || a.address == *wanted);
  });
  if (found == adapters.list.rend()) {
    return Refused(value ? "no Ethernet adapter has the address " + *value : "the snapshot lists no Ethernet adapter");
  }
  const std::string removed = AddressText(*found);
  adapters.list.erase(std::next(found).base());
  return Applied("Ethernet adapter " + removed + " removed");
}

EventOutcome KeepWirelessAdaptersOnly(Snapshot& snapshot, const std::optional<std::string>&) {
  SnapshotAdapters& adapters = snapshot.adapters;
  const auto wireless = std::count_if(adapters.list.begin(), adapters.list.end(), [](const SnapshotAdapter& a) { return a.type == kWireless; });
  if (wireless == 0) return Refused("the snapshot lists no wireless adapter");
  if (std::string why = ListRefusal(adapters, static_cast<std::size_t>(wireless)); !why.empty()) return Refused(why);
  std::erase_if(adapters.list, [](const SnapshotAdapter& a) { return a.type != kWireless; });
  return Applied("every adapter but the wireless ones removed");
}

}  // namespace orv::probe
