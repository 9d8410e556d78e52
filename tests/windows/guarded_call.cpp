#include "guarded_call.h"

#include "platform/win32/win32.h"

extern "C" {
int orv_guarded_call(orv::wintest::GuardedBufferExport call, unsigned char* buffer);
void orv_guarded_call_resume();
EXCEPTION_DISPOSITION orv_guarded_call_handler(EXCEPTION_RECORD* record, void* frame, CONTEXT* context,
                                               DISPATCHER_CONTEXT* dispatch);
}

// The frame that plays __try: its prologue is described for the unwinder, and its language
// handler is orv_guarded_call_handler. It returns 1 when the call returns; the handler resumes it
// at orv_guarded_call_resume with 0 in eax, its own registers as they were at the call.
asm(R"(
    .text
    .globl orv_guarded_call
    .globl orv_guarded_call_resume
    .def orv_guarded_call; .scl 2; .type 32; .endef
    .seh_proc orv_guarded_call
orv_guarded_call:
    pushq %rbp
    .seh_pushreg %rbp
    movq %rsp, %rbp
    .seh_setframe %rbp, 0
    subq $32, %rsp
    .seh_stackalloc 32
    .seh_endprologue
    .seh_handler orv_guarded_call_handler, @except
    movq %rcx, %rax
    movq %rdx, %rcx
    callq *%rax
    movl $1, %eax
orv_guarded_call_resume:
    movq %rbp, %rsp
    popq %rbp
    ret
    .seh_endproc
)");

// What __except(EXCEPTION_EXECUTE_HANDLER) does for the one code we expect: in the search phase,
// unwind to our frame (every frame above it gets its unwinding call, as on a real host) and
// resume there. Any other exception, and the unwinding calls themselves, pass on.
extern "C" EXCEPTION_DISPOSITION orv_guarded_call_handler(EXCEPTION_RECORD* record, void* frame, CONTEXT*,
                                                          DISPATCHER_CONTEXT* dispatch) {
  constexpr DWORD kUnwinding = EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND;
  if ((record->ExceptionFlags & kUnwinding) != 0 || record->ExceptionCode != STATUS_NO_MEMORY) {
    return ExceptionContinueSearch;
  }
  ::RtlUnwindEx(frame, reinterpret_cast<void*>(&orv_guarded_call_resume), record, nullptr, dispatch->ContextRecord,
                dispatch->HistoryTable);
  return ExceptionContinueSearch;  // not reached: RtlUnwindEx resumes in our frame
}

namespace orv::wintest {

bool CallHandlingOutOfMemory(GuardedBufferExport call, unsigned char* buffer) {
  return orv_guarded_call(call, buffer) != 0;
}

}  // namespace orv::wintest
