// Binds to this machine as a licence manager in C++ does, with the stored values library:
//   orv_sample_store store FILE   writes this machine's binding values to FILE as a stored text
//   orv_sample_store match FILE   compares them with FILE: one line per binding export,
//                                 NAME STATE, then "accepted" or "refused" by the policy below
// Exit status: 0 stored or accepted, 3 refused, 1 when FILE cannot be written or is not a stored
// text (the reader's message on standard error).
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <objbase.h>

#include "OrvNativeSupportX64.h"
#include "stored/comparison.h"
#include "stored/match_policy.h"
#include "stored/stored_text.h"

namespace {

// In the order of orv::stored::kBindingExportNames.
const OrvBufferExport kBindingExports[orv::stored::kBindingCount] = {
    GetBindingBios,      GetBindingHardDrive, GetBindingMacAddress, GetBindingMotherBoard,
    GetBindingProcessor, GetBindingUserName,  GetBindingVideo,      GetBindingWindows,
};

// One call per export on a zeroed buffer; 32 zero bytes are "nothing written".
orv::stored::BindingValues ReadBindingValues() {
  orv::stored::BindingValues values;
  for (std::size_t i = 0; i < orv::stored::kBindingCount; ++i) {
    orv::stored::BindingValue value{};
    kBindingExports[i](value.data());
    if (value != orv::stored::BindingValue{}) values[i] = value;
  }
  return values;
}

// The board and BIOS values come from WMI over COM, which the host initialises on its thread.
orv::stored::BindingValues ReadWithCom() {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const orv::stored::BindingValues values = ReadBindingValues();
  if (SUCCEEDED(com)) CoUninitialize();
  return values;
}

int Store(const char* path) {
  std::ofstream file(path, std::ios::binary);  // binary: the text's LF line ends stay as they are
  file << orv::stored::FormatStoredText(ReadWithCom());
  if (!file.flush()) {
    std::cerr << path << ": cannot be written\n";
    return 1;
  }
  return 0;
}

int Match(const char* path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const orv::stored::StoredTextParse stored = orv::stored::ParseStoredText(text);
  if (!stored.values) {
    std::cerr << path << ": " << stored.error << "\n";
    return 1;
  }
  const orv::stored::ComponentStates states = orv::stored::CompareBindingValues(*stored.values, ReadWithCom());
  for (std::size_t i = 0; i < orv::stored::kBindingCount; ++i) {
    std::cout << orv::stored::kBindingExportNames[i] << ' ' << orv::stored::ComponentStateName(states[i]) << '\n';
  }
  // Any two changes at once on a machine that stored seven values, never a new processor.
  const orv::stored::MatchPolicyMade made = orv::stored::MatchPolicy::Make(5, {"GetBindingProcessor"});
  const bool accepted = made.policy->SatisfiedBy(states);
  std::cout << (accepted ? "accepted" : "refused") << '\n';
  return accepted ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc == 3 ? argv[1] : "";
  if (command == "store") return Store(argv[2]);
  if (command == "match") return Match(argv[2]);
  std::cerr << "usage: orv_sample_store store FILE | match FILE\n";
  return 1;
}
