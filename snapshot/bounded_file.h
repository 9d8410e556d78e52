#pragma once
// A whole file read into memory, up to a size its caller sets: the files the tools read (a
// snapshot, a stored text) are small, and a wrong file named by mistake is refused before it is
// read in whole.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "file_path.h"

namespace orv {

enum class FileReadFault { None, NotUtf8Path, CannotOpen, TooLarge, CannotRead };

struct BoundedFileRead {
  std::string bytes;  // the whole file when fault is None
  FileReadFault fault = FileReadFault::None;
};

// In binary, so that every byte reaches the caller as the file holds it (the C runtime on
// Windows would drop the CR of each CR LF). The path is text (file_path.h), opened in the
// system's own form: on Windows by its UTF-16 name, never through the ANSI code page.
[[nodiscard]] inline BoundedFileRead ReadBoundedFile(std::string_view pathText, std::size_t maxSize) {
  const std::optional<std::filesystem::path> path = FileSystemPath(pathText);
  if (!path) return {{}, FileReadFault::NotUtf8Path};
  std::ifstream file(*path, std::ios::binary);
  if (!file) return {{}, FileReadFault::CannotOpen};
  BoundedFileRead read;
  char chunk[65536];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    read.bytes.append(chunk, static_cast<std::size_t>(file.gcount()));
    if (read.bytes.size() > maxSize) return {{}, FileReadFault::TooLarge};
  }
  if (file.bad()) return {{}, FileReadFault::CannotRead};
  return read;
}

}  // namespace orv
