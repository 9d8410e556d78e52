// The replay library's boundary linked into a test program, with an operator new that fails on
// demand: running out of memory inside an export stops the process with the one line and status
// 70 (there is no structured exception to raise on Linux). Also the caller's message buffer for
// a failed load, cut to fit.

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#define ORV_NATIVE_SUPPORT_API extern "C"
#include "OrvNativeSupportReplay.h"
#include "support/failing_allocator.h"

namespace {

const std::string kCases = ORV_REFERENCE_CASES_DIR;
const std::string kOffice = kCases + "/office-desktop.snapshot.json";

struct AllocatingExport {
  const char* name;
  OrvBufferExport call;
};

// The exports whose gathering allocates (the others hold their texts in place): the first
// allocation of each fails.
TEST(ReplayOutOfMemoryTest, AnExportStopsWithOneLineAndStatus70) {
  char message[256];
  ASSERT_EQ(OrvReplayLoadSnapshot(kOffice.c_str(), message, sizeof message), 0) << message;
  const AllocatingExport exports[] = {
      {"GetBindingBios", GetBindingBios},
      {"GetBindingHardDrive", GetBindingHardDrive},
      {"GetBindingWindows", GetBindingWindows},
  };
  for (const AllocatingExport& e : exports) {
    SCOPED_TRACE(e.name);
    unsigned char buffer[32] = {};
    EXPECT_EXIT(
        {
          orv::test::FailAllocationAt(1);
          e.call(buffer);
        },
        testing::ExitedWithCode(70), std::string("^OrvNativeSupportReplay: ") + e.name + ": out of memory\n$");
  }
}

// Every allocation of a load failing in turn: each is a failed load that says so (never
// std::terminate, which a tree freed while memory is short would reach), keeps the machine
// loaded before and leaves nothing allocated; the load after the last failure point succeeds.
TEST(ReplayOutOfMemoryTest, ALoadFailingAtAnyAllocationIsAFailedLoad) {
  const std::string before = kCases + "/windows2000-legacy-key.snapshot.json";
  char message[256];
  ASSERT_EQ(OrvReplayLoadSnapshot(before.c_str(), message, sizeof message), 0) << message;
  unsigned char windows[32] = {};
  GetBindingWindows(windows);
  int failAt = 1;
  for (;; ++failAt) {
    SCOPED_TRACE(failAt);
    const long long live = orv::test::LiveAllocations();
    orv::test::FailAllocationAt(failAt);
    const int status = OrvReplayLoadSnapshot(kOffice.c_str(), message, sizeof message);
    orv::test::DisarmFailingAllocator();
    if (!orv::test::AllocationFailureInjected()) {
      EXPECT_EQ(status, 0) << message;
      break;
    }
    ASSERT_NE(status, 0);
    EXPECT_TRUE(std::string_view(message).find("out of memory") != std::string_view::npos) << message;
    EXPECT_EQ(orv::test::LiveAllocations(), live);
    unsigned char again[32] = {};
    GetBindingWindows(again);
    ASSERT_EQ(std::memcmp(again, windows, sizeof windows), 0) << "the machine loaded before was not kept";
  }
  EXPECT_GT(failAt, 100) << "the load made fewer allocations than a snapshot's tree needs";
}

struct MessageCase {
  const char* name;
  const char* path;  // a file that does not exist
  unsigned size;
  const char* expected;
};

// The message is "<path>: cannot open the file", cut before a character it cannot hold whole.
TEST(ReplayLoadMessageTest, IsCutToTheBufferAtACharacterBoundary) {
  const MessageCase cases[] = {
      {"RoomForAll", "/no/such", 64, "/no/such: cannot open the file"},
      {"CutInAscii", "/no/such", 5, "/no/"},
      {"OneByteHoldsOnlyTheZero", "/no/such", 1, ""},
      // "é" is two bytes; a buffer of 4 holds "/a" and the zero, not half of it.
      {"CutBeforeATwoByteCharacter", "/a\xc3\xa9", 4, "/a"},
      {"TwoByteCharacterFits", "/a\xc3\xa9", 5, "/a\xc3\xa9"},
      // A path that is not UTF-8 is shown escaped, never echoed into the host's text.
      {"PathNotUtf8", "/a\xe9", 64, "/a\\xE9: cannot open the file"},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    char message[80];  // more than any case gives, to see nothing is written past c.size
    std::memset(message, 0x7E, sizeof message);
    EXPECT_NE(OrvReplayLoadSnapshot(c.path, message, c.size), 0);
    EXPECT_STREQ(message, c.expected);
    EXPECT_EQ(static_cast<unsigned char>(message[c.size]), 0x7E) << "written past the caller's buffer";
  }
  // No buffer at all, or a null one: the failure is still reported.
  EXPECT_NE(OrvReplayLoadSnapshot("/no/such", nullptr, 16), 0);
  char untouched = 0x7E;
  EXPECT_NE(OrvReplayLoadSnapshot("/no/such", &untouched, 0), 0);
  EXPECT_EQ(untouched, 0x7E);
  EXPECT_NE(OrvReplayLoadSnapshot(nullptr, nullptr, 0), 0);
}

}  // namespace
