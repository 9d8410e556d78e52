#include "file_path.h"

#include "snapshot_text.h"

namespace orv {

std::optional<std::filesystem::path> FileSystemPath(std::string_view pathText) {
#if defined(_WIN32)
  const std::optional<std::u16string> utf16 = GeneralizedUtf8ToUtf16(pathText);
  if (!utf16) return std::nullopt;
  // wchar_t is the 16-bit code unit on Windows.
  return std::filesystem::path(std::wstring(utf16->begin(), utf16->end()));
#else
  return std::filesystem::path(std::string(pathText));
#endif
}

std::string ShownPath(std::string_view pathText) { return EscapedNonUtf8(pathText); }

}  // namespace orv
