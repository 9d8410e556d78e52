#include "platform/emulated/code_page_tables.h"

#include <algorithm>
#include <array>

#include "platform/emulated/code_pages/code_page_1250_table.h"
#include "platform/emulated/code_pages/code_page_1251_table.h"
#include "platform/emulated/code_pages/code_page_1252_table.h"
#include "platform/emulated/code_pages/code_page_1253_table.h"
#include "platform/emulated/code_pages/code_page_1254_table.h"
#include "platform/emulated/code_pages/code_page_1255_table.h"
#include "platform/emulated/code_pages/code_page_1256_table.h"
#include "platform/emulated/code_pages/code_page_1257_table.h"
#include "platform/emulated/code_pages/code_page_1258_table.h"
#include "platform/emulated/code_pages/code_page_874_table.h"
#include "platform/emulated/code_pages/code_page_932_table.h"
#include "platform/emulated/code_pages/code_page_936_table.h"
#include "platform/emulated/code_pages/code_page_949_table.h"
#include "platform/emulated/code_pages/code_page_950_table.h"
#include "platform/emulated/snapshot.h"

namespace orv {
namespace {

constexpr std::array<const CodePageTable*, 14> kTables = {
    &code_page_874::kTable,  &code_page_932::kTable,  &code_page_936::kTable,  &code_page_949::kTable,
    &code_page_950::kTable,  &code_page_1250::kTable, &code_page_1251::kTable, &code_page_1252::kTable,
    &code_page_1253::kTable, &code_page_1254::kTable, &code_page_1255::kTable, &code_page_1256::kTable,
    &code_page_1257::kTable, &code_page_1258::kTable,
};
// The snapshot loader accepts exactly the code pages converted here: these, and UTF-8 by rule.
constexpr bool TablesAreTheSnapshotCodePages() {
  if (kTables.size() + 1 != kSnapshotCodePages.size() || kSnapshotCodePages.back() != kCodePageUtf8) return false;
  for (std::size_t i = 0; i < kTables.size(); ++i) {
    if (kTables[i]->codePage != kSnapshotCodePages[i]) return false;
  }
  return true;
}
static_assert(TablesAreTheSnapshotCodePages());

}  // namespace

std::span<const CodePageTable* const> CodePageTables() { return kTables; }

const CodePageTable* FindCodePageTable(std::uint32_t codePage) {
  const auto found = std::find_if(kTables.begin(), kTables.end(),
                                  [codePage](const CodePageTable* t) { return t->codePage == codePage; });
  return found == kTables.end() ? nullptr : *found;
}

}  // namespace orv
