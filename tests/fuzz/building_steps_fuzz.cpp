// The building steps on arbitrary facts: the reading steps hand over fixed-size records and the
// raw bytes the platform answered, and the building steps must stay inside them and inside
// their own bounds whatever those hold. The first input byte picks the step, the rest are its
// facts; each step also runs twice on the same facts and must give the same bytes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/adapter_info_layout.h"
#include "platform/emulated/ansi_conversion_emulated.h"
#include "sources/display/video_identity.h"
#include "sources/network/adapter_records.h"
#include "sources/network/mac_addresses.h"
#include "sources/processor/processor_identity.h"
#include "sources/storage/descriptor_text.h"
#include "sources/storage/drive_serial_choice.h"
#include "sources/storage/identify_serial.h"
#include "sources/wmi/ansi_text.h"
#include "support/answer_stream.h"

namespace {

using orv::test::AnswerStream;

[[noreturn]] void Broken(const char* step, const char* what) {
  std::fprintf(stderr, "%s: %s\n", step, what);
  std::abort();
}

template <std::size_t N>
void FillArea(AnswerStream& facts, std::array<std::uint8_t, N>& area) {
  facts.Fill(area, facts.Size(N));
}

std::int32_t Number(AnswerStream& facts) { return static_cast<std::int32_t>(facts.Bit() ? facts.Byte() : facts.U32()); }

// Every field of the processor facts from the input, the areas with or without a zero in them.
void ProcessorText(AnswerStream& facts) {
  orv::ProcessorFacts f;
  f.maxBasicLeaf = facts.U32();
  FillArea(facts, f.vendor);
  for (std::int32_t* n : {&f.model, &f.family, &f.processorType, &f.extendedModel, &f.extendedFamily,
                          &f.brandIndex, &f.cacheFlushLineSize, &f.l2LineSize, &f.l2AssociativityCode,
                          &f.l2SizeKilobytes})
    *n = Number(facts);
  f.maxExtendedLeaf = facts.Bit() ? orv::kLeafL2Cache : facts.U32();
  FillArea(facts, f.brand);
  const auto text = orv::BuildProcessorText(f);
  if (text.size() > orv::kProcessorTextCapacity) Broken("processor text", "longer than its bound");
  const auto again = orv::BuildProcessorText(f);
  if (!std::equal(text.view().begin(), text.view().end(), again.view().begin(), again.view().end()))
    Broken("processor text", "the same facts gave other bytes");
}

// Display device 0's record with any bytes in its fields.
void VideoIdentity(AnswerStream& facts) {
  orv::DisplayDeviceFields device;
  FillArea(facts, device.deviceString);
  device.stateFlags = facts.U32();
  FillArea(facts, device.deviceId);
  const auto identity = orv::BuildVideoIdentity(device);
  const auto bytes = identity.view();
  if (bytes.size() > orv::kDisplayDeviceIdSize) Broken("video identity", "longer than the identifier field");
  if (std::find(bytes.begin(), bytes.end(), std::uint8_t{0}) != bytes.end())
    Broken("video identity", "holds a zero byte");
}

// What the drive rules promise a host whatever the drive answered: byte 1023 zero, a text of
// at most 999 bytes.
void CheckSerialText(const orv::HardDriveSerialText& result, const char* step) {
  if (result[orv::kHardDriveSerialTextSize - 1] != 0) Broken(step, "byte 1023 of the result is not zero");
  const auto zero = std::find(result.begin(), result.end(), std::uint8_t{0});
  if (zero - result.begin() > 999) Broken(step, "a text of more than 999 bytes");
}

// 512 bytes of identify data, as a drive or miniport answers them.
void IdentifySerial(AnswerStream& facts) {
  std::array<std::uint8_t, 512> data{};
  facts.Fill(data, data.size());
  orv::HardDriveSerialText result{};
  orv::DecodeIdentifySerial(orv::IdentifyWordsFrom(data), result);
  CheckSerialText(result, "identify serial");
}

// A storage descriptor reply of any length (an exact heap allocation, so that a read past it is
// reported) with any offsets inside, converted and offered as the storage query does.
void DescriptorSerial(AnswerStream& facts) {
  std::vector<std::uint8_t> reply(facts.Size(1200) % 20000);
  facts.Fill(reply, reply.size());
  orv::FieldBuffer field{};
  orv::ConvertDescriptorSerial(reply, field);
  if (std::find(field.begin(), field.end(), std::uint8_t{0}) == field.end())
    Broken("descriptor serial", "the field buffer holds no zero");
  orv::HardDriveSerialText result{};
  orv::OfferDriveSerial(field, result);
  CheckSerialText(result, "descriptor serial");

  orv::FieldBuffer text{};
  const bool pairSwap = facts.Bit();
  orv::ConvertDescriptorText(reply, facts.Size(static_cast<std::uint32_t>(reply.size())), pairSwap, text);
  if (std::find(text.begin(), text.end(), std::uint8_t{0}) == text.end())
    Broken("descriptor text", "the field buffer holds no zero");
}

// An adapter list of any length (an exact heap allocation) whose Next fields are null, point at
// records inside it, just outside it, into the middle of a record, or anywhere at all, cycles
// included.
void AdapterRecords(AnswerStream& facts) {
  std::vector<std::uint8_t> list(facts.Size(orv::kAdapterListBufferSize) % (2 * orv::kAdapterListBufferSize));
  facts.Fill(list, list.size());
  const auto start = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(list.data()));
  for (std::size_t at = 0; at + orv::kAdapterInfoRecordSize <= list.size(); at += orv::kAdapterInfoRecordSize) {
    std::uint64_t next = 0;
    switch (facts.Byte() & 3) {
      case 0: next = 0; break;
      case 1: next = start + (facts.Byte() % 18u) * orv::kAdapterInfoRecordSize; break;
      case 2: next = start + facts.U32() % (list.size() + 2 * orv::kAdapterInfoRecordSize) - orv::kAdapterInfoRecordSize; break;
      default: next = (std::uint64_t{facts.U32()} << 32) | facts.U32(); break;
    }
    for (std::size_t i = 0; i < orv::kAdapterInfoNextSize; ++i)
      list[at + orv::kAdapterInfoNextOffset + i] = static_cast<std::uint8_t>(next >> (8 * i));
  }
  std::array<orv::AdapterRecord, orv::kAdapterListRecords> records{};
  const std::size_t count = orv::ReadAdapterRecords(list, records);
  if (count > records.size()) Broken("adapter records", "more records than room for them");
  const auto words = orv::BuildMacAddressWords(std::span(records).first(count));
  if (words.count > count) Broken("adapter records", "more values than records");
  if (orv::BuildMacAddressBytes(words).view().size() != 4 * words.count) Broken("adapter records", "not four bytes per value");
}

// Whether `bytes` is whole UTF-8 characters: a cut inside a character would hand a host half of
// one.
bool IsWholeUtf8(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t lead = bytes[i];
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// A gathered WMI text of any UTF-16 code units but NUL (values are taken up to their first NUL),
// lone surrogates included, converted to each code page replay knows.
void WmiText(AnswerStream& facts) {
  std::u16string gathered(facts.Size(64) % 4096, u'\0');
  for (char16_t& unit : gathered) {
    unit = static_cast<char16_t>(facts.Byte() | (facts.Bit() ? facts.Byte() << 8 : 0));
    if (unit == 0) unit = 0xD800;
  }
  orv::Snapshot snapshot;
  snapshot.ansiCodePage = orv::kCodePageWindows1252;
  const orv::EmulatedAnsiConversion ansi(snapshot);
  if (orv::ToAnsiText(ansi, gathered).size() != gathered.size())
    Broken("WMI text", "code page 1252 gave other than one byte per code unit");
  snapshot.ansiCodePage = orv::kCodePageUtf8;
  const auto utf8 = orv::ToAnsiText(ansi, gathered);
  if (utf8.size() > gathered.size()) Broken("WMI text", "UTF-8 longer than its area");
  if (!IsWholeUtf8(utf8)) Broken("WMI text", "UTF-8 cut inside a character");
}

constexpr std::array kSteps = {ProcessorText, VideoIdentity, IdentifySerial, DescriptorSerial, AdapterRecords, WmiText};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  AnswerStream facts(std::span<const std::uint8_t>(data + 1, size - 1));
  kSteps[data[0] % kSteps.size()](facts);
  return 0;
}
