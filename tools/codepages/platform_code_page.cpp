#include "platform_code_page.h"

#include <cstdio>
#include <cstdlib>

namespace orv::codepages {

[[noreturn]] void Stop(const std::string& why) {
  std::fprintf(stderr, "code_page_tables: %s\n", why.c_str());
  std::exit(1);
}

std::string Hex(std::uint32_t value, int digits) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "0x%0*X", digits, static_cast<unsigned>(value));
  return text.data();
}

Info ReadInfo(UINT codePage) {
  CPINFOEXW cp{};
  if (!::GetCPInfoExW(codePage, 0, &cp)) Stop("no code page " + std::to_string(codePage));
  Info info;
  info.codePage = codePage;
  if (cp.MaxCharSize > 2 || cp.DefaultChar[1] != 0) Stop("neither single- nor double-byte");
  info.defaultByte = cp.DefaultChar[0];
  info.defaultUnit = static_cast<char16_t>(cp.UnicodeDefaultChar);
  for (int i = 0; i + 1 < MAX_LEADBYTES && cp.LeadByte[i] != 0; i += 2) {
    info.leadRanges.emplace_back(cp.LeadByte[i], cp.LeadByte[i + 1]);
    for (int b = cp.LeadByte[i]; b <= cp.LeadByte[i + 1]; ++b) info.isLead[static_cast<std::size_t>(b)] = true;
  }
  return info;
}

// The code WideCharToMultiByte gives one code unit: one byte, or lead * 256 + trail.
std::uint32_t EncodeUnit(UINT codePage, char16_t unit) {
  const std::array<wchar_t, 2> text = {static_cast<wchar_t>(unit), L'\0'};
  std::array<unsigned char, 8> out{};
  const int written = ::WideCharToMultiByte(codePage, 0, text.data(), -1, reinterpret_cast<LPSTR>(out.data()),
                                            static_cast<int>(out.size()), nullptr, nullptr);
  // The terminating zero is among the bytes written (the unit U+0000 is that zero alone).
  if (unit == 0 && written == 1) return 0;
  if (written == 2) return out[0];
  if (written == 3) return (std::uint32_t{out[0]} << 8) | out[1];
  Stop("U+" + Hex(unit, 4) + " converts to " + std::to_string(written - 1) + " bytes");
}

std::u16string Decode(UINT codePage, const unsigned char* bytes, int count) {
  std::vector<wchar_t> out(static_cast<std::size_t>(count) + 1);
  const int written = ::MultiByteToWideChar(codePage, 0, reinterpret_cast<LPCCH>(bytes), count, out.data(),
                                            static_cast<int>(out.size()));
  if (written <= 0) Stop("MultiByteToWideChar fails on " + std::to_string(count) + " bytes");
  return {reinterpret_cast<const char16_t*>(out.data()), static_cast<std::size_t>(written)};
}

// The one rule of decoding that the tables assume, checked here for every sequence of one and
// two bytes: a byte that is not a lead byte is one unit of its own; a lead byte followed by a
// byte other than zero is one unit for the pair (the Unicode default character when the pair is
// not a character); a lead byte at the end, or before a zero byte, is the Unicode default
// character, and the zero byte then stands for itself.
std::vector<std::uint32_t> DecodeTable(const Info& info) {
  // Keys the rule never looks up (a lead byte alone, a pair of no lead byte) hold the default.
  std::vector<std::uint32_t> table(0x10000, info.defaultUnit);
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const std::u16string alone = Decode(info.codePage, &byte, 1);
    if (info.isLead[byte]) {
      if (alone != std::u16string(1, info.defaultUnit)) Stop("lead byte " + Hex(byte, 2) + " alone");
    } else {
      if (alone.size() != 1) Stop("byte " + Hex(byte, 2) + " is not one unit");
      table[byte] = alone[0];
    }
  }
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      const std::array<unsigned char, 2> pair = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
      const std::u16string got = Decode(info.codePage, pair.data(), 2);
      std::u16string expected;
      const std::uint32_t code = (static_cast<std::uint32_t>(lead) << 8) | static_cast<std::uint32_t>(trail);
      if (info.isLead[pair[0]] && trail != 0) {
        if (got.size() != 1) Stop("pair " + Hex(code, 4) + " is not one unit");
        table[code] = got[0];
        continue;
      }
      if (info.isLead[pair[0]]) {
        expected = {info.defaultUnit, u'\0'};
      } else {
        expected = {static_cast<char16_t>(table[pair[0]]),
                    info.isLead[pair[1]] ? info.defaultUnit : static_cast<char16_t>(table[pair[1]])};
      }
      if (got != expected) Stop("bytes " + Hex(code, 4) + " do not decode as their bytes alone");
    }
  }
  return table;
}

std::vector<std::uint32_t> EncodeTable(const Info& info) {
  std::vector<std::uint32_t> table(0x10000);
  for (std::uint32_t u = 0; u <= 0xFFFF; ++u) table[u] = EncodeUnit(info.codePage, static_cast<char16_t>(u));
  return table;
}

}  // namespace orv::codepages
