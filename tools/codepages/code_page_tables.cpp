// Writes the conversion tables of one Windows ANSI code page as a C++ header, by asking the
// platform's own conversions for every case: WideCharToMultiByte for each of the 65,536 UTF-16
// code units (flags 0, no default character of ours: what the library's WMI texts are converted
// with), and MultiByteToWideChar (flags 0) for every byte and every pair of bytes. Run under Wine,
// whose conversions are an implementation of these calls independent of ours.
//
// Each direction becomes a sorted list of runs of consecutive keys (a code unit, or a code: the
// byte, or lead byte * 256 + trail byte): a linear run maps its keys to consecutive values, a
// listed run takes its values from a list. A key in no run maps to the direction's default (the
// code page's default character one way, its Unicode default character the other). Before it
// writes anything the program checks that the byte sequences follow the one decoding rule the
// emulated platform implements (below), and stops with the first case that does not.
//
// With --rows, it writes instead the rows of the hosts' decoding table for the code page
// (reference/decoding/display-texts.json): byte sequences chosen from the code page's own
// structure, each with the text the packages promise and, where that differs, the text
// MultiByteToWideChar gives. The promise is Windows' text, except that a sequence that is no
// character (Windows' default character for it: U+30FB in 932, '?' elsewhere) and a private-use
// character (what Windows gives for a user-defined character and for a byte the code page leaves
// unassigned) read as U+FFFD, which says "not decoded" on every runtime alike.
//
// Usage: code_page_tables.exe CODE_PAGE OUTPUT.h
//        code_page_tables.exe --rows CODE_PAGE OUTPUT.json

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A run of fewer keys than this in linear order costs more as a run than as listed values.
constexpr std::size_t kShortestLinearRun = 4;
constexpr std::size_t kLongestListedGap = 8;

struct Info {
  UINT codePage = 0;
  std::uint8_t defaultByte = 0;
  char16_t defaultUnit = 0;
  std::vector<std::pair<int, int>> leadRanges;
  std::array<bool, 256> isLead{};
};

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

struct Runs {
  std::string runs;    // the rows of the run list
  std::string listed;  // the rows of the listed values
  std::size_t runCount = 0;
  std::size_t listedCount = 0;
};

// Keys whose value is `fallback` are left out; the rest become runs of consecutive keys.
Runs MakeRuns(const std::vector<std::uint32_t>& table, std::uint32_t fallback) {
  Runs out;
  std::size_t pendingStart = 0;
  std::vector<std::uint32_t> pending;  // listed values of the run being gathered
  auto flushListed = [&] {
    if (pending.empty()) return;
    if (out.listedCount > 0xFFFF) Stop("more listed values than a run can address");
    out.runs += "    {" + Hex(static_cast<std::uint32_t>(pendingStart), 4) + ", " + std::to_string(pending.size()) +
                ", " + std::to_string(out.listedCount) + ", true},\n";
    ++out.runCount;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      out.listed += (out.listedCount % 10 == 0 ? "    " : " ") + Hex(pending[i], 4) + ",";
      if (++out.listedCount % 10 == 0) out.listed += "\n";
    }
    pending.clear();
  };
  std::size_t key = 0;
  while (key < table.size()) {
    if (table[key] == fallback) {
      // A short gap inside listed values is listed too: cheaper than a run to restart them.
      std::size_t next = key;
      while (next < table.size() && table[next] == fallback) ++next;
      if (pending.empty() || next == table.size() || next - key > kLongestListedGap) {
        flushListed();
        key = next;
        continue;
      }
      for (; key < next; ++key) pending.push_back(fallback);
      continue;
    }
    std::size_t end = key + 1;
    while (end < table.size() && table[end] != fallback && table[end] == table[end - 1] + 1) ++end;
    if (end - key >= kShortestLinearRun) {
      flushListed();
      out.runs += "    {" + Hex(static_cast<std::uint32_t>(key), 4) + ", " + std::to_string(end - key) + ", " +
                  Hex(table[key], 4) + ", false},\n";
      ++out.runCount;
      key = end;
      continue;
    }
    if (pending.empty()) pendingStart = key;
    pending.push_back(table[key]);
    ++key;
  }
  flushListed();
  if (out.listedCount % 10 != 0) out.listed += "\n";
  return out;
}

void Write(const Info& info, const Runs& encode, const Runs& decode, std::FILE* out) {
  const std::string cp = std::to_string(info.codePage);
  std::string leads;
  for (const auto& [first, last] : info.leadRanges) {
    leads.append("{").append(Hex(static_cast<std::uint32_t>(first), 2)).append(", ");
    leads.append(Hex(static_cast<std::uint32_t>(last), 2)).append("}, ");
  }
  std::string text;
  text += "#pragma once\n";
  text += "// Generated by tools/codepages/code_page_tables.exe from WideCharToMultiByte and MultiByteToWideChar\n";
  text += "// of code page " + cp + " under Wine: do not edit (tools/codepages/generate_tables.sh makes it again).\n\n";
  text += "#include <array>\n\n#include \"platform/emulated/code_page_table.h\"\n\n";
  text += "namespace orv::code_page_" + cp + " {\n\n";
  text += "inline constexpr std::array<LeadByteRange, " + std::to_string(info.leadRanges.size()) + "> kLeadBytes = {{" +
          leads + "}};\n\n";
  text += "// UTF-16 code unit to code.\n";
  text += "inline constexpr std::array<CodeRun, " + std::to_string(encode.runCount) + "> kEncodeRuns = {{\n" + encode.runs + "}};\n";
  text += "inline constexpr std::array<std::uint16_t, " + std::to_string(encode.listedCount) + "> kEncodeListed = {\n" +
          encode.listed + "};\n\n";
  text += "// Code to UTF-16 code unit.\n";
  text += "inline constexpr std::array<CodeRun, " + std::to_string(decode.runCount) + "> kDecodeRuns = {{\n" + decode.runs + "}};\n";
  text += "inline constexpr std::array<std::uint16_t, " + std::to_string(decode.listedCount) + "> kDecodeListed = {\n" +
          decode.listed + "};\n\n";
  text += "inline constexpr CodePageTable kTable = {" + cp + ", " + Hex(info.defaultByte, 2) + ", " + Hex(info.defaultUnit, 4) +
          ", kLeadBytes, kEncodeRuns, kEncodeListed, kDecodeRuns, kDecodeListed};\n\n";
  text += "}  // namespace orv::code_page_" + cp + "\n";
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) Stop("cannot write the table");
}


// ---- Rows of the hosts' decoding table.

bool IsPrivateUse(char16_t u) { return u >= 0xE000 && u <= 0xF8FF; }

// One character's bytes as Windows splits them (a lead byte and its trail, or one byte).
std::vector<std::vector<unsigned char>> Characters(const Info& info, const std::vector<unsigned char>& bytes) {
  std::vector<std::vector<unsigned char>> out;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (info.isLead[bytes[at]] && at + 1 < bytes.size() && bytes[at + 1] != 0) {
      out.push_back({bytes[at], bytes[at + 1]});
      ++at;
    } else {
      out.push_back({bytes[at]});
    }
  }
  return out;
}

bool IsCharacter(const Info& info, const std::vector<unsigned char>& one) {
  std::array<wchar_t, 4> out{};
  if (one.size() == 1 && info.isLead[one[0]]) return false;
  return ::MultiByteToWideChar(info.codePage, MB_ERR_INVALID_CHARS, reinterpret_cast<LPCCH>(one.data()),
                               static_cast<int>(one.size()), out.data(), static_cast<int>(out.size())) == 1;
}

std::u16string Promised(const Info& info, const std::vector<unsigned char>& bytes) {
  std::u16string text;
  for (const auto& one : Characters(info, bytes)) {
    const std::u16string windows = Decode(info.codePage, one.data(), static_cast<int>(one.size()));
    if (windows.size() != 1) Stop("a character of more than one unit");
    text += !IsCharacter(info, one) || IsPrivateUse(windows[0]) ? u'\uFFFD' : windows[0];
  }
  return text;
}

std::string JsonText(const std::u16string& text) {
  std::string out = "\"";
  for (const char16_t u : text) {
    if (u >= 0x20 && u < 0x7F && u != u'"' && u != u'\\') {
      out += static_cast<char>(u);
    } else {
      std::array<char, 8> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned>(u));
      out += escaped.data();
    }
  }
  return out + "\"";
}

std::string HexOf(const std::vector<unsigned char>& bytes) {
  std::string hex;
  for (const unsigned char b : bytes) {
    std::array<char, 4> two{};
    std::snprintf(two.data(), two.size(), "%02x", b);
    hex += two.data();
  }
  return hex;
}

class Rows {
 public:
  explicit Rows(const Info& info) : info_(info) {}
  void Add(const std::string& what, const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return;
    const std::u16string promised = Promised(info_, bytes);
    const std::u16string windows = Decode(info_.codePage, bytes.data(), static_cast<int>(bytes.size()));
    std::string row = "    {\"name\": \"" + std::to_string(info_.codePage) + ": " + what + "\", \"codePage\": " +
                      std::to_string(info_.codePage) + ", \"generated\": true,\n     \"bytes\": \"" + HexOf(bytes) +
                      "\",\n     \"text\": " + JsonText(promised);
    if (windows != promised) row += ",\n     \"windows\": " + JsonText(windows);
    text_ += (text_.empty() ? "" : ",\n") + row + "}";
  }
  [[nodiscard]] const std::string& text() const { return text_; }

 private:
  const Info& info_;
  std::string text_;
};

// The text of a code the tables hold (a byte, or lead * 256 + trail), as bytes.
std::vector<unsigned char> BytesOf(std::uint32_t code) {
  if (code > 0xFF) return {static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)};
  return {static_cast<unsigned char>(code)};
}

std::string WriteRows(const Info& info) {
  const std::vector<std::uint32_t> decoded = DecodeTable(info);
  const auto isCharacter = [&](std::uint32_t code) { return IsCharacter(info, BytesOf(code)); };
  const auto isPrivate = [&](std::uint32_t code) { return IsPrivateUse(static_cast<char16_t>(decoded[code])); };
  Rows rows(info);
  std::vector<unsigned char> high, unassigned, privateBytes;
  for (std::uint32_t b = 0x80; b <= 0xFF; ++b) {
    if (info.isLead[b]) continue;
    high.push_back(static_cast<unsigned char>(b));
    if (!isCharacter(b)) unassigned.push_back(static_cast<unsigned char>(b));
  }
  rows.Add(info.leadRanges.empty() ? "every byte from 0x80 to 0xFF" : "every byte from 0x80 to 0xFF that leads no pair", high);
  rows.Add("the bytes the code page leaves unassigned, private-use characters for Windows", unassigned);
  if (info.leadRanges.empty()) return rows.text();

  // The first and the last character of each lead byte's row, private-use ones left out, and
  // of those only the ones WideCharToMultiByte writes: the library's texts are its output, and a
  // code Windows only reads (an NEC-selected IBM extension in 932, say, which it writes as the
  // IBM extension) is left to the runtime.
  const auto isWritten = [&](std::uint32_t code) {
    return EncodeUnit(info.codePage, static_cast<char16_t>(decoded[code])) == code;
  };
  std::vector<unsigned char> ends, userDefined;
  for (const auto& [first, last] : info.leadRanges) {
    for (int lead = first; lead <= last; ++lead) {
      std::vector<std::uint32_t> codes;
      for (int trail = 1; trail < 256; ++trail) {
        const auto code = static_cast<std::uint32_t>(lead << 8 | trail);
        if (!isCharacter(code)) continue;
        if (isPrivate(code)) {
          if (userDefined.empty()) userDefined = BytesOf(code);
        } else if (isWritten(code)) {
          codes.push_back(code);
        }
      }
      if (codes.empty()) continue;
      for (const std::uint32_t code : {codes.front(), codes.back()}) {
        const auto bytes = BytesOf(code);
        ends.insert(ends.end(), bytes.begin(), bytes.end());
      }
    }
  }
  rows.Add("the first and the last character of every lead byte", ends);
  rows.Add("a user-defined character, private use for Windows", userDefined);
  const auto lead = static_cast<unsigned char>(info.leadRanges.front().first);
  rows.Add("a lead byte before a byte that is no trail: the two are one character that is none", {0x41, lead, 0x20, 0x42});
  // A lead byte none of whose pairs is a character.
  for (int b = 0x81; b <= 0xFF; ++b) {
    if (!info.isLead[static_cast<std::size_t>(b)]) continue;
    bool any = false;
    for (int trail = 1; trail < 256 && !any; ++trail) any = isCharacter(static_cast<std::uint32_t>(b << 8 | trail));
    if (!any) {
      rows.Add("a pair of an unassigned lead byte", {static_cast<unsigned char>(b), 0x40, 0x41});
      break;
    }
  }
  rows.Add("a lead byte cut off at the end", {0x41, lead});
  return rows.text();
}
}  // namespace

int main(int argc, char** argv) {
  const bool rows = argc == 4 && std::string(argv[1]) == "--rows";
  if (argc != 3 && !rows) Stop("usage: code_page_tables.exe [--rows] CODE_PAGE OUTPUT");
  const Info info = ReadInfo(static_cast<UINT>(std::stoul(argv[rows ? 2 : 1])));
  std::FILE* out = std::fopen(argv[rows ? 3 : 2], "wb");
  if (out == nullptr) Stop(std::string("cannot create ") + argv[rows ? 3 : 2]);
  if (rows) {
    const std::string text = WriteRows(info) + "\n";
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) Stop("cannot write the rows");
  } else {
    const Runs encode = MakeRuns(EncodeTable(info), info.defaultByte);
    const Runs decode = MakeRuns(DecodeTable(info), info.defaultUnit);
    Write(info, encode, decode, out);
  }
  if (std::fclose(out) != 0) Stop("cannot write the output");
  return 0;
}
