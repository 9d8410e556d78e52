// What the hard-drive export digests of the collection's text area.

#include "sources/storage/hard_drive_serial.h"

#include <gtest/gtest.h>

#include <string>

#include "bytes.h"

namespace orv {
namespace {

// The bytes the export digests: the text without its zero, and only when the area's last byte
// is zero.
struct SerialBytesCase {
  const char* name;
  std::string text;
  bool lastByteSet;
  Bytes bytes;
};

class HardDriveSerialBytesTest : public testing::TestWithParam<SerialBytesCase> {};

TEST_P(HardDriveSerialBytesTest, TakesTheTextBeforeItsZero) {
  const auto& c = GetParam();
  HardDriveSerialText text{};
  std::copy(c.text.begin(), c.text.end(), text.begin());
  if (c.lastByteSet) text.back() = 'X';
  const auto bytes = HardDriveSerialBytes(text);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HardDriveSerialBytesTest,
    testing::Values(SerialBytesCase{"Empty", "", false, {}},
                    SerialBytesCase{"Text", "WD-1", false, {'W', 'D', '-', '1'}},
                    SerialBytesCase{"LeadingSpaces", "  S", false, {' ', ' ', 'S'}},
                    SerialBytesCase{"StopsAtFirstZero", std::string("AB\0CD", 5), false, {'A', 'B'}},
                    SerialBytesCase{"LastByteNotZero", "WD-1", true, {}},
                    SerialBytesCase{"EmptyWithLastByteSet", "", true, {}},
                    SerialBytesCase{"Longest", std::string(999, 'L'), false, Bytes(999, 'L')}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orv
