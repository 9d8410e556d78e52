#include "record_network.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/adapter_info_layout.h"
#include "platform/emulated/adapter_query_emulated.h"
#include "sources/network/adapter_records.h"
#include "sources/network/local_ipv4.h"
#include "sources/network/mac_addresses.h"
#include "sources/network/sockets_session.h"

namespace orv::probe {
namespace {

// A list the library's buffer cannot hold is asked again with the room the platform reports, a
// few times in case adapters come and go meanwhile, so that the snapshot lists every adapter.
constexpr int kAdapterListAttempts = 4;

// Storage for one GetAdaptersInfo answer, aligned as the records are.
struct AdapterListBuffer {
  std::vector<std::uint64_t> words;
  explicit AdapterListBuffer(std::size_t size) : words((size + 7) / 8, 0) {}
  std::span<std::uint8_t> bytes() { return {reinterpret_cast<std::uint8_t*>(words.data()), words.size() * 8}; }
};

std::vector<SnapshotAdapter> AdaptersOf(std::span<const std::uint8_t> list) {
  std::vector<AdapterRecord> records(list.size() / kAdapterInfoRecordSize);
  records.resize(ReadAdapterRecords(list, records));
  std::vector<SnapshotAdapter> adapters;
  for (const AdapterRecord& record : records) adapters.push_back({record.type, record.address, {}});
  return adapters;
}

}  // namespace

// The library's own call first: its result is what replay must give, and is written out only
// where the list alone would not give it back (Wine, for one, counts 48 bytes more per IPv4
// address, so 16 adapters can already overflow).
SnapshotAdapters RecordAdapters(const AdapterQuery& query) {
  SnapshotAdapters recorded;
  AdapterListBuffer buffer(kAdapterListBufferSize);
  std::uint32_t size = kAdapterListBufferSize;
  const std::uint32_t result = query.ListAdapters(buffer.bytes().first(kAdapterListBufferSize), size);
  if (result == 0) {
    recorded.list = AdaptersOf(buffer.bytes().first(kAdapterListBufferSize));
  } else if (result == kErrorBufferOverflow) {
    for (int attempt = 0; attempt < kAdapterListAttempts && size > kAdapterListBufferSize; ++attempt) {
      AdapterListBuffer larger(size);
      const std::uint32_t needed = size;
      const std::uint32_t status = query.ListAdapters(larger.bytes().first(needed), size);
      if (status == 0) {
        recorded.list = AdaptersOf(larger.bytes().first(needed));
        break;
      }
      if (status != kErrorBufferOverflow) break;
    }
  }
  if (result != ComputedAdaptersResult(recorded.list.size(), kAdapterListBufferSize)) recorded.result = result;
  return recorded;
}

// Asked as the source asks, within one start-up. A host entry without an address and a name
// that does not resolve both give no text, and are both recorded as a failing gethostbyname.
SnapshotSockets RecordSockets(const WindowsSockets& sockets) {
  SnapshotSockets recorded;
  const SocketsSession session(sockets);
  recorded.startup = session.started();
  if (const auto name = ReadHostName(sockets)) {
    const auto end = std::find(name->begin(), name->end(), std::uint8_t{0});
    recorded.hostName = Bytes(name->begin(), end);
    if (const auto address = sockets.FirstHostAddress(*name)) recorded.addresses = {{*address}};
  }
  // Names that answer without a start-up of ours come from a host that runs Windows Sockets.
  recorded.hostStarted = !session.started() && recorded.hostName.has_value();
  return recorded;
}

}  // namespace orv::probe
