// The display adapter's bytes: device 0's identifier up to its first zero, never past the
// 128-byte field, nothing at all without a device or with an empty identifier.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "fakes/fake_display_devices.h"
#include "sources/display/video_identity.h"

namespace orv {
namespace {

using test::FakeDisplayDevices;

std::string Collect(const FakeDisplayDevices& devices) {
  VideoIdentity identity;
  identity.Append(std::uint8_t{'x'});  // left over from before: the collection empties it
  CollectVideoIdentity(devices, identity);
  EXPECT_EQ(devices.calls, 1);  // device 0 only, asked once
  return std::string(identity.view().begin(), identity.view().end());
}

struct IdCase {
  const char* name;
  std::optional<std::string> field;  // the field's text, zero after it; nullopt: no device 0
  std::string bytes;
};

class VideoIdentityTest : public testing::TestWithParam<IdCase> {};

TEST_P(VideoIdentityTest, TakesTheIdentifierUpToItsFirstZero) {
  FakeDisplayDevices devices;
  if (GetParam().field) devices.Answers(*GetParam().field);
  EXPECT_EQ(Collect(devices), GetParam().bytes);
}

const std::string k40 = "PCI\\VEN_10DE&DEV_1C82&SUBSYS_00000000&RE";
const std::string k127(127, 'I');

INSTANTIATE_TEST_SUITE_P(
    Identifiers, VideoIdentityTest,
    testing::Values(IdCase{"FortyCharacters", k40, k40},
                    IdCase{"LongestWithItsZero", k127, k127},
                    // Bytes after the first zero are not part of it.
                    IdCase{"EndsAtFirstZero", std::string("PCI\\VEN_8086\0&DEV_3E92", 22), "PCI\\VEN_8086"},
                    IdCase{"NonAsciiBytesAsTheyAre", "PCI\\VEN_\xE9\x80", "PCI\\VEN_\xE9\x80"},
                    IdCase{"Empty", "", ""},
                    IdCase{"NoDevice", std::nullopt, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// A field that holds no zero at all: all 128 bytes, and not one byte of what follows it.
TEST(VideoIdentityTest, FieldWithoutZeroGivesAll128Bytes) {
  FakeDisplayDevices devices;
  DisplayDeviceFields fields;
  fields.deviceId.fill('D');
  fields.deviceString.fill('S');  // the neighbouring field, which must not show up
  devices.device = fields;
  EXPECT_EQ(Collect(devices), std::string(128, 'D'));
}

}  // namespace
}  // namespace orv
