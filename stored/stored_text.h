#pragma once
// The stored text, version 1: the one form in which binding values leave a machine. Hosts in C++,
// .NET and Python write the same bytes for the same values:
//
//   orv-binding-values 1
//   GetBindingBios <value>          one line per binding export, in ordinal order
//   ...
//   GetBindingWindows <value>
//
// <value> is 64 lowercase hex digits, or "none" when the export wrote nothing; every line ends
// with LF and nothing follows the last one. Display texts and the hypervisor flag are never
// stored: they are personal data and bind nothing.

#include <optional>
#include <string>
#include <string_view>

#include "stored/binding_values.h"

namespace orv::stored {

[[nodiscard]] std::string FormatStoredText(const BindingValues& values);

struct StoredTextParse {
  std::optional<BindingValues> values;
  std::string error;  // when values is nullopt: "line N: ...", the first problem found
};

// Strict: anything but the exact form FormatStoredText writes is rejected (other cases, CR,
// spaces, extra lines), since a text that was edited or mangled in transit must not be read as
// some other machine's values.
[[nodiscard]] StoredTextParse ParseStoredText(std::string_view text);

}  // namespace orv::stored
