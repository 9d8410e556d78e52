#pragma once
// --store and --match: the probe's results as binding values, and the comparison printed.

#include <optional>
#include <string>
#include <vector>

#include "export_results.h"
#include "stored/comparison.h"

namespace orv::probe {

struct CurrentValues {
  std::optional<stored::BindingValues> values;
  std::string error;  // when values is nullopt: a binding export whose facts were not recorded
};

// The eight binding values among the probe's results. A binding whose facts a recording left
// out has no known value, which is not the same as no value, so it is an error rather than none.
[[nodiscard]] CurrentValues BindingValuesOf(const std::vector<ExportResult>& results);

// One line per binding export in ordinal order: "GetBindingBios equal".
[[nodiscard]] std::string FormatMatchText(const stored::ComponentStates& states);

// {"components": {"GetBindingBios": "equal", ...}}, the eight in ordinal order.
[[nodiscard]] std::string FormatMatchJson(const stored::ComponentStates& states);

}  // namespace orv::probe
