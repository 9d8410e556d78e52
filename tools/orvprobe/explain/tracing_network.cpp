#include <algorithm>
#include <array>

#include "explain/trace_format.h"
#include "explain/tracing_platform.h"
#include "hex_codec.h"
#include "printable_text.h"
#include "sources/network/adapter_records.h"

namespace orv::probe {
namespace {

std::string AdapterList(std::span<const std::uint8_t> buffer) {
  std::array<AdapterRecord, 64> records{};
  const std::size_t count = ReadAdapterRecords(buffer, records);
  std::string out = std::to_string(count) + (count == 1 ? " adapter" : " adapters");
  for (std::size_t i = 0; i < count; ++i) {
    out.append(i == 0 ? ": " : ", ").append("type ").append(std::to_string(records[i].type)).append(" address ");
    out.append(EncodeHex(records[i].address, HexCase::Upper));
  }
  return out;
}

std::string Dotted(const Ipv4Address& address) {
  return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
         std::to_string(address[3]);
}

// A zero-terminated name in a fixed area.
std::span<const std::uint8_t> TextBeforeZero(std::span<const std::uint8_t> area) {
  return area.first(static_cast<std::size_t>(std::find(area.begin(), area.end(), 0) - area.begin()));
}

}  // namespace

std::uint32_t TracingAdapterQuery::ListAdapters(std::span<std::uint8_t> buffer, std::uint32_t& size) const {
  const std::uint32_t offered = size;
  const std::uint32_t status = inner_.ListAdapters(buffer, size);
  std::string answer;
  if (status == 0) {
    answer = "NO_ERROR, " + AdapterList(buffer);
  } else if (status == kErrorBufferOverflow) {
    answer = "ERROR_BUFFER_OVERFLOW (111), " + std::to_string(size) + " bytes needed";
  } else if (status == kErrorNoData) {
    answer = "ERROR_NO_DATA (232)";
  } else {
    answer = "error " + std::to_string(status);
  }
  trace_.push_back({"GetAdaptersInfo, " + std::to_string(offered) + "-byte buffer", answer});
  return status;
}

std::uint32_t TracingWindowsSockets::Startup(std::uint16_t version) const {
  const std::uint32_t status = inner_.Startup(version);
  trace_.push_back({"WSAStartup " + std::to_string(version & 0xFF) + "." + std::to_string(version >> 8),
                    status == 0 ? std::string("started") : "error " + std::to_string(status)});
  return status;
}

void TracingWindowsSockets::Cleanup() const {
  inner_.Cleanup();
  trace_.push_back({"WSACleanup", "done"});
}

bool TracingWindowsSockets::GetHostName(std::span<std::uint8_t> area) const {
  const bool ok = inner_.GetHostName(area);
  trace_.push_back({"gethostname, " + std::to_string(area.size()) + "-byte area",
                    ok ? "answered " + QuotedText(TextBeforeZero(area)) : std::string("SOCKET_ERROR")});
  return ok;
}

std::optional<Ipv4Address> TracingWindowsSockets::FirstHostAddress(std::span<const std::uint8_t> name) const {
  const std::optional<Ipv4Address> address = inner_.FirstHostAddress(name);
  trace_.push_back({"gethostbyname " + QuotedText(TextBeforeZero(name)),
                    address ? "first address " + Dotted(*address) : std::string("no address")});
  return address;
}

Ipv4Text TracingWindowsSockets::AddressText(const Ipv4Address& address) const {
  const Ipv4Text text = inner_.AddressText(address);
  trace_.push_back({"inet_ntoa " + Dotted(address), QuotedText(text.view())});
  return text;
}

}  // namespace orv::probe
