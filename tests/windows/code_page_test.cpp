// Replay converts WMI texts to the ANSI code page with tables of its own, where the live DLL asks
// WideCharToMultiByte; the hosts' decoding is checked against the same tables' other direction.
// For every code page with a table, here both ways must agree on:
//  - every UTF-16 code unit, alone before the terminating zero (the bytes written);
//  - every sequence of one and of two bytes, decoded by MultiByteToWideChar with flags 0;
//  - a text that needs more bytes than the room given, in every room from none to enough: the
//    answer and every byte of the area, so that the rule of what is left in a full area holds.
// Wine's conversion tables are an implementation independent of the lookups here, so a wrong
// or missing entry anywhere shows. Only the bytes are compared, not whether the platform reports
// its default character as used: for some units (U+FF1F FULLWIDTH QUESTION MARK in 1252) Wine
// says it used the default while writing the '?' that best fit gives anyway.
//
// Usage: code_page_test.exe      (prints each difference, up to a limit, and a line per code page)

#include "platform/win32/win32.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/emulated/code_page_conversion.h"
#include "platform/emulated/code_page_tables.h"

namespace {

constexpr int kPrintedPerCodePage = 20;

std::string HexOf(std::span<const std::uint8_t> bytes) {
  std::string hex;
  std::array<char, 4> two{};
  for (const std::uint8_t b : bytes) {
    std::snprintf(two.data(), two.size(), "%02X", b);
    hex += two.data();
  }
  return hex.empty() ? "(nothing)" : hex;
}

std::string HexOf(const std::u16string& units) {
  std::string hex;
  std::array<char, 8> four{};
  for (const char16_t u : units) {
    std::snprintf(four.data(), four.size(), "%s%04X", hex.empty() ? "" : " ", static_cast<unsigned>(u));
    hex += four.data();
  }
  return hex.empty() ? "(nothing)" : hex;
}

// What a conversion into a room of `room` bytes answers, and the area after it (0xEE where
// nothing was written, two bytes past the room included).
struct Area {
  std::size_t answer = 0;
  std::vector<std::uint8_t> bytes;
  bool operator==(const Area&) const = default;
};

Area ByPlatform(UINT codePage, const std::u16string& text, std::size_t room) {
  Area area{0, std::vector<std::uint8_t>(room + 2, 0xEE)};
  // A room of 0 would ask for the size instead of converting.
  if (room == 0) return area;
  const int written = ::WideCharToMultiByte(codePage, 0, reinterpret_cast<LPCWCH>(text.c_str()), -1,
                                            reinterpret_cast<LPSTR>(area.bytes.data()), static_cast<int>(room),
                                            nullptr, nullptr);
  area.answer = written > 0 ? static_cast<std::size_t>(written) : 0;
  return area;
}

Area ByTable(const orv::CodePageTable& table, const std::u16string& text, std::size_t room) {
  Area area{0, std::vector<std::uint8_t>(room + 2, 0xEE)};
  if (room == 0) return area;
  area.answer = orv::ConvertToCodePage(table, text.c_str(), std::span(area.bytes).first(room));
  return area;
}

std::u16string DecodedByPlatform(UINT codePage, std::span<const std::uint8_t> bytes) {
  std::array<wchar_t, 8> out{};
  const int written = ::MultiByteToWideChar(codePage, 0, reinterpret_cast<LPCCH>(bytes.data()),
                                            static_cast<int>(bytes.size()), out.data(), static_cast<int>(out.size()));
  return {reinterpret_cast<const char16_t*>(out.data()), written > 0 ? static_cast<std::size_t>(written) : 0};
}

class Report {
 public:
  explicit Report(std::uint32_t codePage) : codePage_(codePage) {}
  template <class... Args>
  void Fail(const char* format, Args... args) {
    if (++differing_ > kPrintedPerCodePage) return;
    std::printf("FAIL %u: ", static_cast<unsigned>(codePage_));
    std::printf(format, args...);
    std::printf("\n");
  }
  [[nodiscard]] int differing() const { return differing_; }

 private:
  std::uint32_t codePage_;
  int differing_ = 0;
};

void CompareCodeUnits(const orv::CodePageTable& table, Report& report) {
  for (std::uint32_t u = 0; u <= 0xFFFF; ++u) {
    const std::u16string text(1, static_cast<char16_t>(u));
    const Area platform = ByPlatform(table.codePage, text, 4);
    const Area ours = ByTable(table, text, 4);
    if (platform != ours)
      report.Fail("U+%04X: WideCharToMultiByte writes %s, the table %s", static_cast<unsigned>(u),
                  HexOf(std::span(platform.bytes).first(platform.answer)).c_str(),
                  HexOf(std::span(ours.bytes).first(ours.answer)).c_str());
  }
}

void CompareSequence(const orv::CodePageTable& table, std::span<const std::uint8_t> bytes, Report& report) {
  const std::u16string platform = DecodedByPlatform(table.codePage, bytes);
  const std::u16string ours = orv::DecodeCodePage(table, bytes);
  if (platform != ours)
    report.Fail("bytes %s: MultiByteToWideChar gives %s, the table %s", HexOf(bytes).c_str(), HexOf(platform).c_str(),
                HexOf(ours).c_str());
}

void CompareByteSequences(const orv::CodePageTable& table, Report& report) {
  for (std::uint32_t b = 0; b <= 0xFF; ++b) {
    const std::array<std::uint8_t, 1> one = {static_cast<std::uint8_t>(b)};
    CompareSequence(table, one, report);
  }
  for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
    const std::array<std::uint8_t, 2> two = {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
    CompareSequence(table, two, report);
  }
}

// A text of characters of every width the code page has: ASCII, the first unit that takes two
// bytes (if any), one with no mapping, one half of a surrogate pair; then ASCII again.
std::u16string MixedText(const orv::CodePageTable& table) {
  std::u16string text = u"A";
  for (std::uint32_t u = 0x80; u <= 0xFFFF; ++u) {
    const std::u16string one(1, static_cast<char16_t>(u));
    if (ByTable(table, one, 4).answer == 3) {
      text += one + one;
      break;
    }
  }
  text += std::u16string{0xFFFF, 0xD800, u'B', u'c'};
  return text;
}

void CompareFullAreas(const orv::CodePageTable& table, Report& report) {
  const std::u16string text = MixedText(table);
  for (std::size_t room = 0; room <= text.size() * 2 + 2; ++room) {
    const Area platform = ByPlatform(table.codePage, text, room);
    const Area ours = ByTable(table, text, room);
    if (platform != ours)
      report.Fail("%u units into %u bytes: WideCharToMultiByte answers %u and leaves %s, the table %u and %s",
                  static_cast<unsigned>(text.size()), static_cast<unsigned>(room), static_cast<unsigned>(platform.answer),
                  HexOf(platform.bytes).c_str(), static_cast<unsigned>(ours.answer), HexOf(ours.bytes).c_str());
  }
}

}  // namespace

int main() {
  int failing = 0;
  for (const orv::CodePageTable* table : orv::CodePageTables()) {
    Report report(table->codePage);
    CompareCodeUnits(*table, report);
    CompareByteSequences(*table, report);
    CompareFullAreas(*table, report);
    if (report.differing() == 0) {
      std::printf("ok   %u: all 65536 code units, all sequences of one and two bytes, and full areas convert as Wine does\n",
                  static_cast<unsigned>(table->codePage));
    } else {
      std::printf("FAIL %u: %d cases convert otherwise than Wine\n", static_cast<unsigned>(table->codePage),
                  report.differing());
      ++failing;
    }
  }
  return failing == 0 ? 0 : 1;
}
