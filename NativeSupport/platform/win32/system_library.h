#pragma once
// Loading a DLL of the system folder at run time, for those that are not among the system's
// known DLLs and so would be found through the host's search order if imported.

#include "platform/win32/unique.h"

namespace orv::win32 {

// The copy of `fileName` in the system folder, never one from the host's folder or the PATH;
// invalid when it cannot be loaded (GetLastError says why).
[[nodiscard]] UniqueModule LoadSystemLibrary(const wchar_t* fileName);

}  // namespace orv::win32
