#pragma once
// Windows Sockets as a test scripts it, keeping the platform's start-up count: while nothing runs
// Windows Sockets (no start-up of ours, no host that runs it) every call fails, as on Windows.
// It counts start-ups and clean-ups, keeps the names passed to gethostbyname, and can answer
// what Windows never does (a name area filled to its end) or run out of memory.

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "bytes.h"
#include "platform/windows_sockets.h"

namespace orv::test {

class FakeWindowsSockets final : public WindowsSockets {
 public:
  std::uint32_t startupResult = 0;
  bool hostRunning = false;            // the host started Windows Sockets itself
  std::optional<Bytes> hostNameWrite;  // what gethostname writes into the area; nullopt: it fails
  std::optional<Ipv4Address> firstAddress;  // nullopt: the name does not resolve
  Bytes text;                               // what inet_ntoa answers, 15 bytes at most
  bool throwOnText = false;

  mutable int startups = 0;
  mutable int cleanups = 0;
  mutable int ourRunning = 0;            // start-ups not yet released
  mutable bool unmatchedCleanup = false;  // a clean-up with no start-up of ours left
  mutable std::vector<Bytes> resolved;   // the names gethostbyname got, up to their zero

  std::uint32_t Startup(std::uint16_t version) const override {
    if (startupResult != 0 || version != 0x0202) return startupResult != 0 ? startupResult : 10092;
    ++startups;
    ++ourRunning;
    return 0;
  }
  void Cleanup() const override {
    ++cleanups;
    if (ourRunning == 0) {
      unmatchedCleanup = true;
      return;
    }
    --ourRunning;
  }
  bool GetHostName(std::span<std::uint8_t> area) const override {
    if (!Running() || !hostNameWrite) return false;
    std::copy_n(hostNameWrite->begin(), std::min(hostNameWrite->size(), area.size()), area.begin());
    return true;
  }
  std::optional<Ipv4Address> FirstHostAddress(std::span<const std::uint8_t> name) const override {
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    resolved.emplace_back(name.begin(), end);
    if (!Running()) return std::nullopt;
    return firstAddress;
  }
  Ipv4Text AddressText(const Ipv4Address&) const override {
    if (throwOnText) throw std::bad_alloc();
    Ipv4Text answer;
    answer.count = std::min(text.size(), answer.bytes.size());
    std::copy_n(text.begin(), answer.count, answer.bytes.begin());
    return answer;
  }

 private:
  bool Running() const { return hostRunning || ourRunning > 0; }
};

}  // namespace orv::test
