// The replay library's outer face: the twelve exports over the machine a snapshot describes, and
// the two of its own. Each export runs the same portable call as the real library, over the
// emulated platform of the machine loaded when the call starts.

#ifdef _WIN32
#define ORV_NATIVE_SUPPORT_API extern "C"
#else
#define ORV_NATIVE_SUPPORT_API extern "C" __attribute__((visibility("default")))
#endif
#include "OrvNativeSupportReplay.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "export_calls.h"
#include "out_of_memory_guard.h"
#include "replay/message_cut.h"
#include "replay/replay_machine.h"
#include "replay/replay_process.h"

namespace {

// Runs `answer` over the machine loaded when the call starts, which it holds to the end.
template <class Answer>
void AnswerFromMachine(std::string_view exportName, Answer&& answer) noexcept {
  orv::RunGuardingOutOfMemory([&] { answer(*orv::replay::MachineAnswering(exportName)); },
                              [&] { orv::replay::StopOutOfMemory(exportName); });
}

// A null buffer gets nothing, at once, as with the real library: no snapshot is read for it.
void RunReplayBufferExport(std::string_view exportName, orv::BufferExportCall call, unsigned char* buffer) noexcept {
  if (buffer == nullptr) return;
  AnswerFromMachine(exportName, [&](const orv::replay::LoadedMachine& machine) { call(machine.platform.view(), buffer); });
}

// Cut to fit with the terminating zero, as the stop line is cut.
void CopyMessage(std::string_view text, char* message, unsigned messageSize) noexcept {
  if (message == nullptr || messageSize == 0) return;
  const std::string_view fits = orv::replay::CutAtCharacter(text, messageSize - 1);
  std::copy(fits.begin(), fits.end(), message);
  message[fits.size()] = '\0';
}

}  // namespace

#define ORV_REPLAY_BUFFER_EXPORT(name) \
  void ORV_NATIVE_SUPPORT_CALL name(unsigned char* buffer32) { RunReplayBufferExport(#name, orv::Call##name, buffer32); }

ORV_REPLAY_BUFFER_EXPORT(GetBindingBios)
ORV_REPLAY_BUFFER_EXPORT(GetBindingHardDrive)
ORV_REPLAY_BUFFER_EXPORT(GetBindingMacAddress)
ORV_REPLAY_BUFFER_EXPORT(GetBindingMotherBoard)
ORV_REPLAY_BUFFER_EXPORT(GetBindingProcessor)
ORV_REPLAY_BUFFER_EXPORT(GetBindingUserName)
ORV_REPLAY_BUFFER_EXPORT(GetBindingVideo)
ORV_REPLAY_BUFFER_EXPORT(GetBindingWindows)
ORV_REPLAY_BUFFER_EXPORT(GetDisplayComputerName)
ORV_REPLAY_BUFFER_EXPORT(GetDisplayLocalIpV4)
ORV_REPLAY_BUFFER_EXPORT(GetDisplayUserName)

unsigned int ORV_NATIVE_SUPPORT_CALL IsVirtualMachine(void) {
  unsigned int flag = 0;
  AnswerFromMachine("IsVirtualMachine",
                    [&](const orv::replay::LoadedMachine& machine) { flag = orv::CallIsVirtualMachine(machine.platform.view()); });
  return flag;
}

unsigned int OrvReplayAnsiCodePage(void) {
  unsigned int codePage = 0;
  AnswerFromMachine("OrvReplayAnsiCodePage",
                    [&](const orv::replay::LoadedMachine& machine) { codePage = machine.snapshot.ansiCodePage; });
  return codePage;
}

// Running out of memory while loading is a failed load like any other: the host is told, and
// keeps the machine it had.
int OrvReplayLoadSnapshot(const char* utf8Path, char* message, unsigned messageSize) {
  if (utf8Path == nullptr) {
    CopyMessage("no snapshot path given (a null pointer)", message, messageSize);
    return 1;
  }
  std::optional<std::string> error;
  bool outOfMemory = false;
  orv::RunGuardingOutOfMemory([&] { error = orv::replay::LoadMachine(utf8Path); }, [&] { outOfMemory = true; });
  if (outOfMemory) {
    CopyMessage("out of memory while loading the snapshot", message, messageSize);
    return 1;
  }
  if (!error) return 0;
  CopyMessage(*error, message, messageSize);
  return 1;
}
