// The snapshot loader on any bytes: it must reject or accept without crashing, and whatever it
// accepts the writer must put back into a text that reads to the same snapshot and writes to the
// same text again, or a recorded machine would replay as another.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "snapshot_json.h"

namespace {

[[noreturn]] void Broken(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s\n--- written text:\n%s\n", what, text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const orv::SnapshotLoadResult loaded = orv::ParseSnapshot(input);
  if (!loaded.snapshot) {
    if (loaded.error.empty()) Broken("rejected without a message", std::string(input));
    return 0;
  }
  const std::string written = orv::SerializeSnapshot(*loaded.snapshot);
  const orv::SnapshotLoadResult reread = orv::ParseSnapshot(written);
  if (!reread.snapshot) Broken(("the written text is rejected: " + reread.error).c_str(), written);
  if (!(*reread.snapshot == *loaded.snapshot)) Broken("the written text reads as another snapshot", written);
  if (orv::SerializeSnapshot(*reread.snapshot) != written) Broken("writing again gives another text", written);
  return 0;
}
