#include <algorithm>

#include "explain/trace_format.h"
#include "explain/tracing_platform.h"

namespace orv::probe {
namespace {

// The answer as the source reads it: the area's first `size` bytes, never more than the area.
std::string NameAnswer(bool ok, std::span<const std::uint8_t> area, std::uint32_t size) {
  if (!ok) return "fails";
  return "answered, size " + std::to_string(size) + ", " + CountedText(area.first(std::min<std::size_t>(size, area.size())));
}

std::string AreaCall(const char* call, std::span<const std::uint8_t> area) {
  return std::string(call).append(", ").append(std::to_string(area.size())).append("-byte area");
}

}  // namespace

bool TracingAccountNames::ReadUserName(std::span<std::uint8_t> area, std::uint32_t& size) const {
  const bool ok = inner_.ReadUserName(area, size);
  trace_.push_back({AreaCall("GetUserNameA", area), NameAnswer(ok, area, size)});
  return ok;
}

bool TracingAccountNames::ReadComputerName(std::span<std::uint8_t> area, std::uint32_t& size) const {
  const bool ok = inner_.ReadComputerName(area, size);
  trace_.push_back({AreaCall("GetComputerNameA", area), NameAnswer(ok, area, size)});
  return ok;
}

OsVersion TracingVersionQuery::ReadVersion() const {
  const OsVersion version = inner_.ReadVersion();
  trace_.push_back({"GetVersionExA", std::to_string(version.major) + "." + std::to_string(version.minor) +
                                         ", platform " + std::to_string(version.platformId)});
  return version;
}

}  // namespace orv::probe
