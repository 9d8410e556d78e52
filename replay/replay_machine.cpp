#include "replay/replay_machine.h"

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "file_path.h"
#include "platform/emulated/export_sections.h"
#include "replay/replay_process.h"
#include "replay/replay_stop.h"
#include "snapshot_json.h"

namespace orv::replay {
namespace {

// Never destroyed: a host may end its process while other threads are still inside an export,
// and a holder torn down by static destructors under them would be a use after free.
MachineHolder& Holder() {
  static MachineHolder* const holder = new MachineHolder;
  return *holder;
}

MachineRef LoadMachineFromVariable() {
  const std::optional<std::string> path = ReadSnapshotVariable();
  if (!path) {
    Stop({kSnapshotVariable, " is not set; it must name a machine snapshot file (orvprobe --record makes one)"});
  }
  if (path->empty()) Stop({kSnapshotVariable, " is empty; it must name a machine snapshot file"});
  SnapshotLoadResult loaded = LoadSnapshotFile(*path);
  if (!loaded.snapshot) Stop({kSnapshotVariable, ": ", loaded.error});
  return std::make_shared<const LoadedMachine>(std::move(*loaded.snapshot), ShownPath(*path));
}

// Running out of memory while loading the variable's snapshot is a rejected snapshot like any
// other, with its one line and status 70, on every system; only an export's own run out of
// memory takes the system's way (on Windows the structured exception of the real library).
MachineRef LoadFromVariable() {
  try {
    return LoadMachineFromVariable();
  } catch (const std::bad_alloc&) {
    Stop({kSnapshotVariable, ": out of memory while loading the snapshot"});
  }
}

std::string JoinedSectionNames(const std::vector<std::string_view>& names) {
  std::string joined;
  for (const std::string_view name : names) {
    if (!joined.empty()) joined.append(", ");
    joined.append(name);
  }
  return joined;
}

}  // namespace

MachineRef MachineAnswering(std::string_view exportName) {
  MachineRef machine = Holder().CurrentOrLoad(LoadFromVariable);
  const std::vector<std::string_view> missing = SectionsNotRecorded(machine->snapshot, exportName);
  if (!missing.empty()) {
    Stop({exportName, ": the snapshot ", machine->source, " does not record the sections it reads (",
          JoinedSectionNames(missing), ")"});
  }
  return machine;
}

std::optional<std::string> LoadMachine(const std::string& utf8Path) {
  SnapshotLoadResult loaded = LoadSnapshotFile(utf8Path);
  if (!loaded.snapshot) return std::move(loaded.error);
  Holder().Publish(std::make_shared<const LoadedMachine>(std::move(*loaded.snapshot), ShownPath(utf8Path)));
  return std::nullopt;
}

}  // namespace orv::replay
