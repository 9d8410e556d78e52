#pragma once
// The eight binding values of one machine, as a host stores them at activation and compares them
// later. The release installs these headers for C++ hosts (include/stored/, with the library
// libOrvStoredValues.a): they include each other and the standard library, nothing else.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::stored {

inline constexpr std::size_t kBindingCount = 8;

// The binding exports in ordinal order: the order of the stored text's lines and of every
// per-component result.
inline constexpr std::array<std::string_view, kBindingCount> kBindingExportNames = {
    "GetBindingBios",      "GetBindingHardDrive", "GetBindingMacAddress", "GetBindingMotherBoard",
    "GetBindingProcessor", "GetBindingUserName",  "GetBindingVideo",      "GetBindingWindows",
};

using BindingValue = std::array<std::uint8_t, 32>;

// nullopt: the export wrote nothing on that machine.
using BindingValues = std::array<std::optional<BindingValue>, kBindingCount>;

// The position of a binding export's name in kBindingExportNames; nullopt for any other text
// (names are matched exactly, case included, as the exports are named).
[[nodiscard]] std::optional<std::size_t> BindingIndex(std::string_view exportName);

}  // namespace orv::stored
