// The computer name as GetComputerNameA reports it: its bytes without a zero, or nothing.

#include "sources/system/computer_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "bytes.h"
#include "fakes/fake_account_names.h"

namespace orv {
namespace {

using test::FakeAccountNames;
using test::Answers;
using test::AnswersWithCount;
using test::Fails;
using test::FakeName;
using ::testing::ElementsAreArray;

struct ComputerNameCase {
  const char* name;
  FakeName answer;
  Bytes gathered;
};
void PrintTo(const ComputerNameCase& c, std::ostream* os) { *os << c.name; }

class CollectComputerNameTest : public ::testing::TestWithParam<ComputerNameCase> {};

TEST_P(CollectComputerNameTest, GathersTheNameWithoutAZero) {
  FakeAccountNames accounts;
  accounts.computer = GetParam().answer;
  EXPECT_THAT(CollectComputerName(accounts).view(), ElementsAreArray(GetParam().gathered));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollectComputerNameTest,
    ::testing::Values(
        ComputerNameCase{"Pc1", Answers("PC1"), {0x50, 0x43, 0x31}},
        ComputerNameCase{"FifteenCharacters", Answers("DESKTOP-7Q2LM9X"),
                         {0x44, 0x45, 0x53, 0x4B, 0x54, 0x4F, 0x50, 0x2D, 0x37, 0x51, 0x32, 0x4C, 0x4D, 0x39, 0x58}},
        ComputerNameCase{"CallFails", Fails(), {}},
        // Must not read past the 256-byte area whatever count the platform reports.
        ComputerNameCase{"CountLargerThanArea", AnswersWithCount(std::string(300, 'C'), 1000),
                         Bytes(256, 'C')}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv
