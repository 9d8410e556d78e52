// Every export names the sections it reads: a row missing or misspelled would let replay print
// a value for facts that were never recorded.

#include <gtest/gtest.h>

#include "export_calls.h"
#include "platform/emulated/export_sections.h"

namespace orv {
namespace {

TEST(ExportSectionsTest, EveryExportReadsSomeSection) {
  for (const ExportCall& call : ExportCalls()) {
    EXPECT_NE(ExportSections(call.name), SnapshotSections{}) << call.name;
  }
  EXPECT_EQ(ExportSections("GetBindingNothing"), SnapshotSections{});
}

}  // namespace
}  // namespace orv
