// Whole exports over a platform that answers every question from the fuzzer's bytes: statuses,
// sizes, counts and contents that no well-behaved machine would give. Each call writes into an
// exact 32-byte heap allocation, so a write past byte 31 is an AddressSanitizer report. Beyond
// not crashing, every call must keep the delivery rules, which a host relies on:
//  - a binding export writes all 32 bytes or none, a display export a run from byte 0;
//  - running out of memory leaves the buffer as the caller filled it;
//  - the same answers give the same bytes;
//  - a null buffer asks the platform nothing;
//  - IsVirtualMachine answers 0x80000000 or 0.
// The first input byte picks the export, the rest is the platform's script.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

#include "delivery.h"
#include "export_calls.h"
#include "support/hostile_platform.h"

namespace {

using orv::kCallerBufferSize;
using orv::test::HostilePlatform;

struct Outcome {
  std::array<std::uint8_t, kCallerBufferSize> bytes{};
  bool outOfMemory = false;
  int questions = 0;
};

Outcome Run(const orv::ExportCall& call, std::span<const std::uint8_t> script, std::uint8_t prefill) {
  const HostilePlatform platform(script);
  const auto buffer = std::make_unique<std::uint8_t[]>(kCallerBufferSize);
  std::fill_n(buffer.get(), kCallerBufferSize, prefill);
  Outcome outcome;
  try {
    call.withBuffer(platform.view(), buffer.get());
  } catch (const std::bad_alloc&) {
    outcome.outOfMemory = true;
  }
  std::copy_n(buffer.get(), kCallerBufferSize, outcome.bytes.begin());
  outcome.questions = platform.questions();
  return outcome;
}

[[noreturn]] void Broken(const orv::ExportCall& call, const char* rule) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(call.name.size()), call.name.data(), rule);
  std::abort();
}

void CheckBufferExport(const orv::ExportCall& call, std::span<const std::uint8_t> script) {
  constexpr std::uint8_t kFirst = 0xA5;
  constexpr std::uint8_t kSecond = 0x5A;
  const Outcome first = Run(call, script, kFirst);
  const Outcome second = Run(call, script, kSecond);
  if (first.questions != second.questions || first.outOfMemory != second.outOfMemory)
    Broken(call, "the same answers led to other questions");

  std::size_t written = 0;
  std::size_t runFromStart = 0;
  for (std::size_t i = 0; i < kCallerBufferSize; ++i) {
    const bool wrote = first.bytes[i] != kFirst || second.bytes[i] != kSecond;
    if (wrote && first.bytes[i] != second.bytes[i]) Broken(call, "the same answers gave other bytes");
    if (wrote) ++written;
    if (wrote && runFromStart == i) ++runFromStart;
  }
  if (first.outOfMemory && written != 0) Broken(call, "wrote the buffer, then ran out of memory");
  if (call.rule == orv::DeliveryRule::Binding && written != 0 && written != kCallerBufferSize)
    Broken(call, "a binding export wrote part of the buffer");
  if (call.rule == orv::DeliveryRule::Display && written != runFromStart)
    Broken(call, "a display export wrote something other than a run from byte 0");

  const HostilePlatform platform(script);
  call.withBuffer(platform.view(), nullptr);
  if (platform.questions() != 0) Broken(call, "asked the platform with a null buffer");
}

void CheckFlagExport(const orv::ExportCall& call, std::span<const std::uint8_t> script) {
  const HostilePlatform platform(script);
  try {
    const std::uint32_t flag = call.flag(platform.view());
    if (flag != 0 && flag != orv::kHypervisorPresentBit) Broken(call, "answered something other than the mask or 0");
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto calls = orv::ExportCalls();
  const orv::ExportCall& call = calls[data[0] % calls.size()];
  const std::span<const std::uint8_t> script(data + 1, size - 1);
  if (call.withBuffer != nullptr)
    CheckBufferExport(call, script);
  else
    CheckFlagExport(call, script);
  return 0;
}
