#pragma once
// The naming calls as GetUserNameA and GetComputerNameA answer them for a given name, or a
// platform that fails, lies about the count, or runs out of memory.

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/account_names.h"

namespace orv::test {

struct FakeName {
  std::optional<std::string> name{};  // nullopt: the call fails
  // When set, the call writes what of the name fits, succeeds and reports this count whatever
  // the name is: a platform that answers more than the area holds.
  std::optional<std::uint32_t> reportedCount{};
  bool throwBadAlloc = false;
};

inline FakeName Answers(std::string name) {
  FakeName n;
  n.name = std::move(name);
  return n;
}
inline FakeName Fails() { return FakeName{}; }
inline FakeName AnswersWithCount(std::string name, std::uint32_t count) {
  FakeName n = Answers(std::move(name));
  n.reportedCount = count;
  return n;
}

class FakeAccountNames final : public AccountNames {
 public:
  FakeName user;
  FakeName computer;

  bool ReadUserName(std::span<std::uint8_t> area, std::uint32_t& size) const override {
    return Answer(user, area, size, /*countsZero=*/true);
  }
  bool ReadComputerName(std::span<std::uint8_t> area, std::uint32_t& size) const override {
    return Answer(computer, area, size, /*countsZero=*/false);
  }

 private:
  static bool Answer(const FakeName& n, std::span<std::uint8_t> area, std::uint32_t& size, bool countsZero) {
    if (n.throwBadAlloc) throw std::bad_alloc();
    if (!n.name) return false;
    const std::size_t capacity = std::min<std::size_t>(size, area.size());
    if (n.reportedCount) {
      const std::size_t fits = std::min(n.name->size(), capacity);
      std::copy_n(n.name->begin(), fits, area.begin());
      size = *n.reportedCount;
      return true;
    }
    // As Win32: the name and its zero must fit, else the call fails with the size it needs.
    if (n.name->size() + 1 > capacity) {
      size = static_cast<std::uint32_t>(n.name->size() + 1);
      return false;
    }
    std::copy(n.name->begin(), n.name->end(), area.begin());
    area[n.name->size()] = 0;
    size = static_cast<std::uint32_t>(countsZero ? n.name->size() + 1 : n.name->size());
    return true;
  }
};

}  // namespace orv::test
