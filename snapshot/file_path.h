#pragma once
// The files the probe and the replay build are named: a path reaches them as text (a command
// line argument, a variable, a host's string) and is opened in the system's own form, so that a
// name of any characters is found. The text is UTF-8; on Windows, where names are UTF-16, it is
// generalized UTF-8 (snapshot_text.h), which any name converts to and back from; on POSIX it is
// the name's bytes as given, UTF-8 or not.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The path to open; nullopt on Windows when the text is not UTF-8, which names no file there.
[[nodiscard]] std::optional<std::filesystem::path> FileSystemPath(std::string_view pathText);

// The path as a message shows it: the text itself when it is UTF-8, otherwise with each byte
// that is not part of a character written as \xNN, so that a message stays UTF-8 and still
// tells the name apart.
[[nodiscard]] std::string ShownPath(std::string_view pathText);

}  // namespace orv
