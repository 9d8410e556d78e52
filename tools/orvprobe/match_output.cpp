#include "match_output.h"

#include <algorithm>

namespace orv::probe {

using stored::kBindingCount;
using stored::kBindingExportNames;

CurrentValues BindingValuesOf(const std::vector<ExportResult>& results) {
  stored::BindingValues values;
  for (std::size_t i = 0; i < kBindingCount; ++i) {
    const auto result = std::find_if(results.begin(), results.end(),
                                     [&](const ExportResult& r) { return r.name == kBindingExportNames[i]; });
    if (result == results.end()) return {std::nullopt, std::string(kBindingExportNames[i]).append(" was not called")};
    if (!result->notRecorded.empty()) {
      std::string error = std::string("the recording left out what ").append(result->name).append(" reads: ");
      for (std::size_t s = 0; s < result->notRecorded.size(); ++s) error.append(s > 0 ? ", " : "").append(result->notRecorded[s]);
      return {std::nullopt, error};
    }
    if (!result->written) continue;
    if (result->written->size() != values[i].emplace().size()) {
      return {std::nullopt, std::string(result->name).append(" wrote only part of its value")};
    }
    std::copy(result->written->begin(), result->written->end(), values[i]->begin());
  }
  return {values, {}};
}

std::string FormatMatchText(const stored::ComponentStates& states) {
  std::string out;
  for (std::size_t i = 0; i < kBindingCount; ++i) {
    out.append(kBindingExportNames[i]).append(" ").append(stored::ComponentStateName(states[i])).append("\n");
  }
  return out;
}

std::string FormatMatchJson(const stored::ComponentStates& states) {
  std::string out = "{\n  \"components\": {\n";
  for (std::size_t i = 0; i < kBindingCount; ++i) {
    out.append("    \"").append(kBindingExportNames[i]).append("\": \"").append(stored::ComponentStateName(states[i])).append("\"");
    out.append(i + 1 < kBindingCount ? ",\n" : "\n");
  }
  out.append("  }\n}\n");
  return out;
}

}  // namespace orv::probe
