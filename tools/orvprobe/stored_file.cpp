#include "stored_file.h"

#include "bounded_file.h"
#include "file_path.h"

namespace orv::probe {
namespace {

// A stored text is under a kilobyte; reading stops long before a large file is in memory.
constexpr std::size_t kMaxStoredFileSize = 64u * 1024;

stored::StoredTextParse Failure(const std::string& path, std::string_view problem) {
  return {std::nullopt, ShownPath(path).append(": ").append(problem)};
}

}  // namespace

stored::StoredTextParse ReadStoredFile(const std::string& path) {
  // Read in binary, so that a CR written by an editor or a text-mode copy reaches the parser and
  // is rejected rather than dropped by the C runtime on Windows.
  const BoundedFileRead file = ReadBoundedFile(path, kMaxStoredFileSize);
  switch (file.fault) {
    case FileReadFault::None:
      break;
    case FileReadFault::NotUtf8Path:
      return Failure(path, "the path is not UTF-8");
    case FileReadFault::CannotOpen:
      return Failure(path, "cannot open the file");
    case FileReadFault::TooLarge:
      return Failure(path, "larger than 64 KiB, not a stored text");
    case FileReadFault::CannotRead:
      return Failure(path, "cannot read the file");
  }
  stored::StoredTextParse parsed = stored::ParseStoredText(file.bytes);
  if (!parsed.values) parsed.error = ShownPath(path).append(": ").append(parsed.error);
  return parsed;
}

}  // namespace orv::probe
