#pragma once
// A whole file read into memory, up to a size its caller sets: the files the tools read (a
// snapshot, a stored text) are small, and a wrong file named by mistake is refused before it is
// read in whole.

#include <cstddef>
#include <fstream>
#include <string>

namespace orv {

enum class FileReadFault { None, CannotOpen, TooLarge, CannotRead };

struct BoundedFileRead {
  std::string bytes;  // the whole file when fault is None
  FileReadFault fault = FileReadFault::None;
};

// In binary, so that every byte reaches the caller as the file holds it (the C runtime on
// Windows would drop the CR of each CR LF). `path` is a narrow path, opened as the C runtime
// opens one (on Windows through the ANSI code page), or a std::filesystem::path in the system's
// own form.
template <class FilePath>
[[nodiscard]] BoundedFileRead ReadBoundedFile(const FilePath& path, std::size_t maxSize) {
  std::ifstream file(path, std::ios::binary);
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
