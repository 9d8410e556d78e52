#pragma once
// The Windows ANSI code pages the emulated platform converts with tables (65001, UTF-8, it
// converts by rule).

#include <cstdint>
#include <span>

#include "platform/emulated/code_page_table.h"

namespace orv {

// Every code page with a table, in ascending order of its number.
[[nodiscard]] std::span<const CodePageTable* const> CodePageTables();

// The table of `codePage`, or nullptr when there is none.
[[nodiscard]] const CodePageTable* FindCodePageTable(std::uint32_t codePage);

}  // namespace orv
