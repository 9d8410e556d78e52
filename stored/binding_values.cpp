#include "stored/binding_values.h"

namespace orv::stored {

std::optional<std::size_t> BindingIndex(std::string_view exportName) {
  for (std::size_t i = 0; i < kBindingCount; ++i) {
    if (kBindingExportNames[i] == exportName) return i;
  }
  return std::nullopt;
}

}  // namespace orv::stored
