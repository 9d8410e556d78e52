#pragma once
// What the platform's own conversions say about one code page, asked under Wine: its layout, the
// code of each UTF-16 code unit (WideCharToMultiByte, flags 0 and no default character of ours,
// as the library's WMI texts are converted) and the text of byte sequences (MultiByteToWideChar,
// flags 0).

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orv::codepages {

struct Info {
  UINT codePage = 0;
  std::uint8_t defaultByte = 0;
  char16_t defaultUnit = 0;
  std::vector<std::pair<int, int>> leadRanges;
  std::array<bool, 256> isLead{};
};

// Ends the program with a message: the generator writes nothing it has not checked.
[[noreturn]] void Stop(const std::string& why);
std::string Hex(std::uint32_t value, int digits);

Info ReadInfo(UINT codePage);
// The code WideCharToMultiByte gives one code unit: one byte, or lead * 256 + trail.
std::uint32_t EncodeUnit(UINT codePage, char16_t unit);
std::u16string Decode(UINT codePage, const unsigned char* bytes, int count);
// Every code unit's code, by unit.
std::vector<std::uint32_t> EncodeTable(const Info& info);
// Every byte's and every pair's unit, by code, once the one rule of decoding is checked.
std::vector<std::uint32_t> DecodeTable(const Info& info);

}  // namespace orv::codepages
