#pragma once

#include "platform/adapter_query.h"
#include "platform/emulated/snapshot.h"
#include "platform/windows_sockets.h"

namespace orv::probe {

// Every adapter GetAdaptersInfo lists, even where the library's fixed buffer overflows, and the
// result of the library's own call wherever the list alone would not give it back.
[[nodiscard]] SnapshotAdapters RecordAdapters(const AdapterQuery& adapters);

// What Windows Sockets answers for the machine's own name, asked as the source asks.
[[nodiscard]] SnapshotSockets RecordSockets(const WindowsSockets& sockets);

}  // namespace orv::probe
