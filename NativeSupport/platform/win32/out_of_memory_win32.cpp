#include "out_of_memory.h"

#include <cstdlib>

#include "platform/win32/win32.h"

namespace orv {

void RaiseOutOfMemory() noexcept {
  ::RaiseException(kOutOfMemoryExceptionCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  // A handler that tries to continue a non-continuable exception gets another one; we never
  // come back here, but the compiler cannot know.
  ::TerminateProcess(::GetCurrentProcess(), kOutOfMemoryExceptionCode);
  std::abort();
}

}  // namespace orv
