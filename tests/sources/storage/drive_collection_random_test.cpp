// Arbitrary answers through the whole collection: devices open at random, requests succeed at
// random, and replies hold random bytes, descriptors with offsets anywhere (inside, at the end,
// past the end, negative) and texts of any length and kind, with or without their zero, with a
// reported byte count that may be wrong. Run under AddressSanitizer, any read or write outside a
// buffer stops the test; in any build, every device that opened must be closed and the result
// must keep its shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/drive_records.h"
#include "fakes/fake_platform.h"
#include "sources/storage/hard_drive_serial.h"

namespace orv {
namespace {

class RandomDrives {
 public:
  explicit RandomDrives(std::uint32_t seed) : random_(seed) {}

  bool Opens() { return Chance(35); }

  bool Answer(std::uint32_t code, std::span<std::uint8_t> output, std::uint32_t& returned) {
    if (!Chance(75)) {
      if (Chance(20)) Noise(output, Below(64));  // a failing driver may still have written
      return false;
    }
    if (code == drive_records::kIoctlStorageQueryProperty && Chance(80)) {
      returned = Descriptor(output);
    } else {
      Noise(output, Chance(3) ? output.size() : Below(output.size() + 1));
      returned = static_cast<std::uint32_t>(Chance(50) ? output.size() : random_());
    }
    if (Chance(5)) returned = 0xFFFFFFFF;
    return true;
  }

 private:
  bool Chance(std::uint32_t percent) { return Below(100) < percent; }
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random_() % n); }

  void Noise(std::span<std::uint8_t> output, std::size_t count) {
    for (std::size_t i = 0; i < count && i < output.size(); ++i) output[i] = static_cast<std::uint8_t>(random_());
  }

  std::uint8_t TextByte() {
    static constexpr std::string_view kHex = "0123456789abcdefABCDEF";
    switch (Below(5)) {
      case 0:
      case 1: return static_cast<std::uint8_t>(kHex[Below(kHex.size())]);
      case 2: return static_cast<std::uint8_t>(0x20 + Below(0x5F));  // printable
      case 3: return Chance(50) ? 0x20 : 0x09;
      default: return static_cast<std::uint8_t>(1 + Below(255));     // anything but zero
    }
  }

  // A descriptor whose serial text starts at a random place; the count it reports may be the
  // true one or not.
  std::uint32_t Descriptor(std::span<std::uint8_t> output) {
    const std::size_t at = std::array<std::size_t, 6>{40, 41, Below(output.size()), output.size() - 1,
                                                      output.size() - Below(40), Below(64)}[Below(6)];
    const std::size_t length = std::array<std::size_t, 5>{Below(24), Below(1200), 998 + Below(4), 1999 + Below(3),
                                                          output.size()}[Below(5)];
    std::size_t end = at;
    for (; end < output.size() && end - at < length; ++end) output[end] = TextByte();
    if (end < output.size() && Chance(80)) output[end++] = 0;
    const std::uint32_t offset = Chance(85) ? static_cast<std::uint32_t>(at)
                                            : std::array<std::uint32_t, 4>{0, 0xFFFFFFFF, 0x80000000, 20000}[Below(4)];
    for (std::size_t i = 0; i < 4 && output.size() >= 28; ++i) output[24 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
    return static_cast<std::uint32_t>(Chance(70) ? std::max<std::size_t>(end, 28) : Below(output.size() + 100));
  }

  std::mt19937 random_;
};

TEST(DriveCollectionRandomTest, AnyAnswersKeepBuffersAndHandlesSound) {
  constexpr std::uint32_t kCollections = 1500;
  std::uint32_t nonEmpty = 0;
  for (std::uint32_t seed = 1; seed <= kCollections; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomDrives drives(seed);
    test::FakePlatform platform;
    platform.version.version = OsVersion{10, 0, 2};
    platform.devices.opens = [&](const std::string&, DeviceOpenMode) { return drives.Opens(); };
    platform.devices.answers = [&](const std::string&, std::uint32_t code, std::span<const std::uint8_t>,
                                   std::span<std::uint8_t> output, std::uint32_t& returned) {
      return drives.Answer(code, output, returned);
    };
    const HardDriveSerialText result = CollectHardDriveSerial(platform.view());
    ASSERT_EQ(platform.devices.stillOpen, 0);
    ASSERT_EQ(platform.devices.strayHandles, 0);
    ASSERT_LE(platform.devices.attempts.size(), 64u);
    const auto text = std::find(result.begin(), result.end(), std::uint8_t{0});
    ASSERT_LE(text - result.begin(), 999);
    ASSERT_TRUE(std::all_of(text, result.end(), [](std::uint8_t b) { return b == 0; }));
    const auto bytes = HardDriveSerialBytes(result);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(text - result.begin()));
    if (!bytes.empty()) ++nonEmpty;
  }
  // The answers are not so wild that nothing is ever chosen.
  EXPECT_GT(nonEmpty, kCollections / 10);
}

}  // namespace
}  // namespace orv
