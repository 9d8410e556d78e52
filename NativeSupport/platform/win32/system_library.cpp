#include "platform/win32/system_library.h"

#include <array>
#include <cwchar>

namespace orv::win32 {

UniqueModule LoadSystemLibrary(const wchar_t* fileName) {
  UniqueModule module(::LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (module.valid() || ::GetLastError() != ERROR_INVALID_PARAMETER) return module;
  // Windows 7 without update KB2533623 does not know the flag. The full path of the system
  // folder's copy says the same; the altered search path has its own imports found beside it.
  std::array<wchar_t, MAX_PATH> path{};
  const UINT folder = ::GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
  const std::size_t name = std::wcslen(fileName);
  if (folder == 0 || folder + 1 + name >= path.size()) return UniqueModule();
  path[folder] = L'\\';
  std::wmemcpy(path.data() + folder + 1, fileName, name + 1);
  return UniqueModule(::LoadLibraryExW(path.data(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

}  // namespace orv::win32
