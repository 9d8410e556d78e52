#pragma once
// HKEY_LOCAL_MACHINE as RegOpenKeyExA and RegQueryValueExA answer it, over values stored per
// key, or per query from a script (a value that changes between two queries, a platform that
// reports more than it was asked, running out of memory). It records the queries it got and
// counts the keys left open.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.h"
#include "platform/registry.h"

namespace orv::test {

struct ScriptedQuery {
  std::uint32_t status = kErrorSuccess;
  std::uint32_t reportedSize = 0;
  Bytes writes{};  // written at the buffer's start, never more than the call may write
  bool throwBadAlloc = false;
};

struct RecordedQuery {
  std::string name;
  std::size_t bufferSize;
  std::uint32_t sizeOnEntry;

  friend bool operator==(const RecordedQuery&, const RecordedQuery&) = default;
};

class FakeRegistry final : public Registry {
 public:
  // Subkey -> value name -> stored bytes. Names match exactly: the library asks for fixed ones.
  std::map<std::string, std::map<std::string, Bytes>> keys;
  // When not empty, every query of an open key takes the next reply from here instead.
  std::vector<ScriptedQuery> script;
  bool throwOnOpen = false;

  mutable std::vector<std::string> opened;
  mutable std::vector<RecordedQuery> queries;
  mutable int openKeys = 0;

  std::unique_ptr<RegistryKey> OpenLocalMachineKey(std::string_view subkey) const override {
    if (throwOnOpen) throw std::bad_alloc();
    opened.emplace_back(subkey);
    const auto found = keys.find(std::string(subkey));
    if (found == keys.end()) return nullptr;
    return std::make_unique<Key>(*this, found->second);
  }

 private:
  class Key final : public RegistryKey {
   public:
    Key(const FakeRegistry& registry, const std::map<std::string, Bytes>& values)
        : registry_(registry), values_(values) {
      ++registry_.openKeys;
    }
    ~Key() override { --registry_.openKeys; }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    std::uint32_t QueryValue(std::string_view name, std::span<std::uint8_t> buffer,
                             std::uint32_t& size) const override {
      const std::size_t step = registry_.queries.size();
      registry_.queries.push_back({std::string(name), buffer.size(), size});
      const std::size_t mayWrite = std::min<std::size_t>(size, buffer.size());
      if (!registry_.script.empty()) {
        if (step >= registry_.script.size()) return kErrorFileNotFound;
        const ScriptedQuery& reply = registry_.script[step];
        if (reply.throwBadAlloc) throw std::bad_alloc();
        std::copy_n(reply.writes.begin(), std::min(reply.writes.size(), mayWrite), buffer.begin());
        size = reply.reportedSize;
        return reply.status;
      }
      const auto found = values_.find(std::string(name));
      if (found == values_.end()) return kErrorFileNotFound;
      const Bytes& stored = found->second;
      size = static_cast<std::uint32_t>(stored.size());
      if (stored.size() > mayWrite) return kErrorMoreData;
      std::copy(stored.begin(), stored.end(), buffer.begin());
      return kErrorSuccess;
    }

   private:
    const FakeRegistry& registry_;
    const std::map<std::string, Bytes>& values_;
  };
};

}  // namespace orv::test
