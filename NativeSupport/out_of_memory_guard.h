#pragma once
// The one way an export boundary turns running out of memory into what its host sees.

#include <new>

namespace orv {

// Runs `body`; when it throws std::bad_alloc, calls `onOutOfMemory`, which at an export's
// boundary raises what the host is told to expect and does not return.
//
// The body's own buffers are released while the exception unwinds to here, and an export writes
// the caller's buffer only as its last step, so the buffer is untouched when the handler runs.
//
// The handler is called only after the catch block has ended, when the C++ runtime has released
// the std::bad_alloc. Called from inside the block, a handler that raises a structured exception
// would leave the C++ exception held whenever a host handles the raised one and carries on
// (__try/__except unwinds past this frame without ending the catch): one more per failure.
template <class Body, class OnOutOfMemory>
void RunGuardingOutOfMemory(Body&& body, OnOutOfMemory&& onOutOfMemory) noexcept {
  bool outOfMemory = false;
  try {
    body();
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  if (outOfMemory) onOutOfMemory();
}

}  // namespace orv
