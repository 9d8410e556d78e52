#include "decoding_rows.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace orv::codepages {
namespace {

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

}  // namespace

std::string DecodingRows(const Info& info) {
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

}  // namespace orv::codepages
