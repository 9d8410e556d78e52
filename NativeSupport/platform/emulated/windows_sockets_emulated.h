#pragma once
// Windows Sockets answered from a snapshot, with the platform's per-process start-up count:
// the calls work only while Windows Sockets is started, by this caller or by the host.

#include <atomic>
#include <cstdint>

#include "platform/emulated/snapshot.h"
#include "platform/windows_sockets.h"

namespace orv {

class EmulatedWindowsSockets final : public WindowsSockets {
 public:
  explicit EmulatedWindowsSockets(const Snapshot& snapshot)
      : sockets_(snapshot.sockets), running_(snapshot.sockets.hostStarted ? 1 : 0) {}

  std::uint32_t Startup(std::uint16_t version) const override;
  void Cleanup() const override;
  bool GetHostName(std::span<std::uint8_t> area) const override;
  std::optional<Ipv4Address> FirstHostAddress(std::span<const std::uint8_t> name) const override;
  Ipv4Text AddressText(const Ipv4Address& address) const override;

  // Start-ups that succeeded and clean-ups that found one to release, since construction.
  [[nodiscard]] std::uint32_t startups() const { return startups_; }
  [[nodiscard]] std::uint32_t cleanups() const { return cleanups_; }
  // The process's count: 1 for a host that runs Windows Sockets, plus start-ups not yet released.
  [[nodiscard]] std::uint32_t running() const { return running_; }

 private:
  const SnapshotSockets& sockets_;
  mutable std::atomic<std::uint32_t> running_;
  mutable std::atomic<std::uint32_t> startups_{0};
  mutable std::atomic<std::uint32_t> cleanups_{0};
};

// The dotted text inet_ntoa writes: each byte in decimal without leading zeros, in stored order.
[[nodiscard]] Ipv4Text DottedAddressText(const Ipv4Address& address);

}  // namespace orv
