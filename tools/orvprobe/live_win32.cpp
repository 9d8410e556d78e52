#include "live_win32.h"

#include <filesystem>
#include <map>
#include <optional>

#include "file_path.h"
#include "platform/win32/win32.h"
#include "platform/win32/unique.h"
#include "platform/win32/win32_platform.h"
#include "record.h"
#include "snapshot_file.h"

#include <objbase.h>

namespace orv::probe {
namespace {

using BufferExport = void(__stdcall*)(unsigned char*);
using FlagExport = unsigned int(__stdcall*)();

using win32::UniqueModule;

// The host owns COM on its threads; the probe plays the host.
class ComScope {
 public:
  ComScope() : hr_(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) ::CoUninitialize();  // RPC_E_CHANGED_MODE: not ours to undo
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

std::wstring DefaultDllPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return L"OrvNativeSupportX64.dll";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const auto slash = path.find_last_of(L"\\/");
  return (slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1)) + L"OrvNativeSupportX64.dll";
}

// LOAD_WITH_ALTERED_SEARCH_PATH is defined for absolute paths only.
std::wstring Absolute(const std::wstring& path) {
  const DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD written = ::GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  if (written == 0 || written >= n) return path;
  full.resize(written);
  return full;
}

template <class F>
F ExportAddress(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

LiveOutcome ProbeLive(const std::string& dllPath) {
  LiveOutcome outcome;
  std::wstring named;
  if (!dllPath.empty()) {
    const std::optional<std::filesystem::path> file = FileSystemPath(dllPath);
    if (!file) {
      outcome.error = ShownPath(dllPath) + ": the path is not UTF-8";
      return outcome;
    }
    named = file->native();
  }
  const std::wstring path = Absolute(dllPath.empty() ? DefaultDllPath() : named);
  // Only the named file: never a same-named DLL from the search path.
  UniqueModule module(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!module.valid()) {
    outcome.error = "cannot load the library (error " + std::to_string(::GetLastError()) + ")";
    return outcome;
  }
  std::map<std::string_view, BufferExport> bufferExports;
  FlagExport flagExport = nullptr;
  for (const ExportCall& call : ExportCalls()) {
    const std::string name(call.name);
    if (call.rule == DeliveryRule::Flag) {
      flagExport = ExportAddress<FlagExport>(module.get(), name.c_str());
      if (!flagExport) outcome.error = "the library does not export " + name;
    } else {
      bufferExports[call.name] = ExportAddress<BufferExport>(module.get(), name.c_str());
      if (!bufferExports[call.name]) outcome.error = "the library does not export " + name;
    }
  }
  if (!outcome.error.empty()) return outcome;

  const ComScope com;
  ExportInvoker invoke;
  invoke.callWithBuffer = [&](std::string_view name, std::uint8_t* buffer) { bufferExports.at(name)(buffer); };
  invoke.callFlag = [&] { return static_cast<std::uint32_t>(flagExport()); };
  outcome.results = CollectExportResults(invoke);
  return outcome;
}

std::vector<ExportExplanation> ExplainLive() {
  const ComScope com;
  const win32::Win32Platform platform;
  return ExplainExports(platform.view(), [](std::string_view) { return std::vector<std::string_view>{}; },
                        TracedMachine::Live);
}

std::string FirstMismatch(const std::vector<ExportResult>& dll, const std::vector<ExportExplanation>& explained) {
  for (std::size_t i = 0; i < dll.size() && i < explained.size(); ++i) {
    const ExportResult& e = explained[i].result;
    if (dll[i].written != e.written || dll[i].flag != e.flag) {
      return "the DLL gives " + ResultValueText(dll[i]) + " for " + std::string(dll[i].name) +
             ", the probe's own library code " + ResultValueText(e) + ": they are different builds";
    }
  }
  return {};
}

RecordOutcome RecordLive(const std::string& path) {
  const ComScope com;  // recording asks WMI as the exports do, on a thread the host set up
  const win32::Win32Platform platform;
  const Snapshot snapshot = RecordSnapshot(platform.view());
  SnapshotWritten written = WriteSnapshotFile(path, snapshot);
  return {std::move(written.error), std::move(written.confirmation)};
}

}  // namespace orv::probe
