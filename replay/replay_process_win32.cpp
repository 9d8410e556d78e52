// The replay library's process on Windows. Paths and the environment are UTF-16 there: the
// variable is read with GetEnvironmentVariableW, never through the ANSI code page, so that a
// snapshot in a folder named outside it is still found. Linked only into the replay DLL, never
// into the production one.

#include <string>

#include "out_of_memory.h"
#include "platform/win32/win32.h"
#include "replay/replay_process.h"
#include "snapshot_text.h"

namespace orv::replay {
namespace {

constexpr wchar_t kSnapshotVariableWide[] = L"ORV_SNAPSHOT";

}  // namespace

std::optional<std::string> ReadSnapshotVariable() {
  std::wstring value(MAX_PATH, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length = ::GetEnvironmentVariableW(kSnapshotVariableWide, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();  // set, but empty
    }
    // Too small, the answer is the size needed with the terminating zero; the variable may also
    // grow between two calls, so ask again until the value fits.
    if (length < value.size()) {
      // Generalized UTF-8, so that a name holding a lone surrogate still opens; messages show
      // such a name escaped.
      return Utf16ToGeneralizedUtf8(std::u16string(value.begin(), value.begin() + length));
    }
    value.resize(length);
  }
}

// TerminateProcess rather than _Exit: msvcrt's _exit goes through ExitProcess, which detaches
// every DLL and so runs their static destructors while other threads may be inside an export.
void WriteLineAndStop(std::string_view line) noexcept {
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  const char* next = line.data();
  DWORD left = static_cast<DWORD>(line.size());
  while (left > 0 && error != nullptr && error != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    if (!::WriteFile(error, next, left, &written, nullptr) || written == 0) break;
    next += written;
    left -= written;
  }
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(kStopStatus));
  // TerminateProcess on the own process does not return; the compiler cannot know.
  for (;;) ::Sleep(INFINITE);
}

// As the real DLL: the structured exception STATUS_NO_MEMORY, raised by the same code.
void StopOutOfMemory(std::string_view) noexcept { RaiseOutOfMemory(); }

}  // namespace orv::replay
