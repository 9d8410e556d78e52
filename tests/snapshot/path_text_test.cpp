// Paths as text: Windows names (UTF-16, lone surrogates allowed) to generalized UTF-8 and back,
// and the escaped form a message shows for a path that is not UTF-8.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "file_path.h"
#include "snapshot_json.h"
#include "snapshot_text.h"

namespace orv {
namespace {

struct WideNameCase {
  const char* name;
  std::u16string utf16;
  std::string text;  // the generalized UTF-8 bytes
};

TEST(GeneralizedUtf8Test, EveryWindowsNameConvertsAndBack) {
  const WideNameCase cases[] = {
      {"Ascii", u"C:\\a.json", "C:\\a.json"},
      {"OutsideTheCodePage", u"\u65E5\u672C", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"Pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      // A surrogate alone, which NTFS names may hold, keeps its code point.
      {"LoneHigh", u"a\xD800" "b", "a\xED\xA0\x80" "b"},
      {"LoneLowAtTheEnd", u"a\xDC00", "a\xED\xB0\x80"},
      {"LowBeforeHigh", u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
  };
  for (const WideNameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToGeneralizedUtf8(c.utf16), c.text);
    EXPECT_EQ(GeneralizedUtf8ToUtf16(c.text), c.utf16);
  }
  // Still UTF-8 in every other way: no stray or cut byte, no overlong form.
  for (const char* bad : {"\xFF", "a\xE6\x97", "\xC0\xAF", "\x80"}) {
    EXPECT_FALSE(GeneralizedUtf8ToUtf16(bad).has_value()) << EscapedNonUtf8(bad);
  }
  // The strict conversion of WMI texts still refuses a surrogate.
  EXPECT_FALSE(Utf8ToUtf16("\xED\xA0\x80").has_value());
}

struct ShownCase {
  const char* name;
  std::string text;
  std::string shown;
};

TEST(ShownPathTest, TextThatIsNotUtf8IsEscapedByteByByte) {
  const ShownCase cases[] = {
      {"Utf8Unchanged", "/tmp/\xE6\x97\xA5\xE6\x9C\xAC/a.json", "/tmp/\xE6\x97\xA5\xE6\x9C\xAC/a.json"},
      {"Latin1Byte", "/tmp/caf\xE9.json", "/tmp/caf\\xE9.json"},
      {"CutCharacter", "/a\xE6\x97", "/a\\xE6\\x97"},
      {"GeneralizedSurrogate", "a\xED\xA0\x80", "a\\xED\\xA0\\x80"},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownPath(c.text), c.shown);
  }
}

// On Linux a name is bytes: a file whose name is not UTF-8 opens, and messages show it escaped.
TEST(ShownPathTest, ASnapshotNamedOutsideUtf8OpensAndItsErrorsAreEscaped) {
  const std::string folder = testing::TempDir() + std::to_string(::getpid()) + "-";
  const std::string path = folder + "caf\xE9.json";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << R"({"snapshot": 2})";
  EXPECT_EQ(LoadSnapshotFile(path).error, folder + "caf\\xE9.json: snapshot: unsupported format version 2 (supported: 1)");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace orv
