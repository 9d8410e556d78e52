#include "stored_file.h"

#include <fstream>

namespace orv::probe {
namespace {

// A stored text is under a kilobyte; reading stops long before a large file is in memory.
constexpr std::size_t kMaxStoredFileSize = 64u * 1024;

stored::StoredTextParse Failure(const std::string& path, std::string_view problem) {
  return {std::nullopt, std::string(path).append(": ").append(problem)};
}

}  // namespace

stored::StoredTextParse ReadStoredFile(const std::string& path) {
  // Binary, so that a CR written by an editor or a text-mode copy reaches the parser and is
  // rejected rather than dropped by the C runtime on Windows.
  std::ifstream file(path, std::ios::binary);
  if (!file) return Failure(path, "cannot open the file");
  std::string text;
  char chunk[4096];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxStoredFileSize) return Failure(path, "larger than 64 KiB, not a stored text");
  }
  if (file.bad()) return Failure(path, "cannot read the file");
  stored::StoredTextParse parsed = stored::ParseStoredText(text);
  if (!parsed.values) parsed.error = std::string(path).append(": ").append(parsed.error);
  return parsed;
}

}  // namespace orv::probe
