#include <algorithm>

#include "explain/trace_format.h"
#include "explain/tracing_platform.h"
#include "hex_codec.h"

namespace orv::probe {
namespace {

std::string StatusText(std::uint32_t status) {
  switch (status) {
    case kErrorSuccess:
      return "ERROR_SUCCESS";
    case kErrorFileNotFound:
      return "ERROR_FILE_NOT_FOUND (2)";
    case kErrorMoreData:
      return "ERROR_MORE_DATA (234)";
    default:
      return "error " + std::to_string(status);
  }
}

// Passes queries on to the inner key and reports its close, which is the key's destruction.
class TracingRegistryKey final : public RegistryKey {
 public:
  TracingRegistryKey(std::unique_ptr<RegistryKey> inner, std::string path, CallTrace& trace)
      : inner_(std::move(inner)), path_(std::move(path)), trace_(trace) {}
  ~TracingRegistryKey() override {
    inner_.reset();
    trace_.push_back({"RegCloseKey " + path_, "closed"});
  }
  TracingRegistryKey(const TracingRegistryKey&) = delete;
  TracingRegistryKey& operator=(const TracingRegistryKey&) = delete;

  std::uint32_t QueryValue(std::string_view name, std::span<std::uint8_t> buffer, std::uint32_t& size) const override {
    const std::uint32_t offered = size;
    const std::uint32_t status = inner_->QueryValue(name, buffer, size);
    std::string answer = StatusText(status).append(", size ").append(std::to_string(size));
    if (status == kErrorSuccess) {
      const auto stored = std::span<const std::uint8_t>(buffer).first(std::min<std::size_t>(size, buffer.size()));
      answer.append(", bytes ").append(EncodeHex(stored, HexCase::Lower));
    }
    trace_.push_back({"RegQueryValueExA " + std::string(name) + ", " + std::to_string(offered) + "-byte buffer", answer});
    return status;
  }

 private:
  std::unique_ptr<RegistryKey> inner_;
  std::string path_;
  CallTrace& trace_;
};

}  // namespace

std::unique_ptr<RegistryKey> TracingRegistry::OpenLocalMachineKey(std::string_view subkey) const {
  std::string path = "HKLM\\" + std::string(subkey);
  std::unique_ptr<RegistryKey> key = inner_.OpenLocalMachineKey(subkey);
  trace_.push_back({"RegOpenKeyExA " + path + ", KEY_QUERY_VALUE | KEY_WOW64_64KEY", key ? "opened" : "fails"});
  if (!key) return nullptr;
  return std::make_unique<TracingRegistryKey>(std::move(key), std::move(path), trace_);
}

}  // namespace orv::probe
