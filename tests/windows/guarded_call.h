#pragma once
// Calling an export as a host written with __try/__except(EXCEPTION_EXECUTE_HANDLER) around the
// call does, which MinGW g++ cannot compile: a frame whose own exception handler, for
// STATUS_NO_MEMORY, unwinds every frame above it and resumes right after the call.

namespace orv::wintest {

using GuardedBufferExport = void(__stdcall*)(unsigned char*);

// true when the call returned; false when it raised STATUS_NO_MEMORY and that was handled here.
[[nodiscard]] bool CallHandlingOutOfMemory(GuardedBufferExport call, unsigned char* buffer);

}  // namespace orv::wintest
