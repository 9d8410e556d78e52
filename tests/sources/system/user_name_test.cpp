// The user name as GetUserNameA reports it: its bytes and its zero, or nothing.

#include "sources/system/user_name.h"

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

Bytes Repeated(std::size_t n, std::uint8_t b) { return Bytes(n, b); }
Bytes WithZero(Bytes b) {
  b.push_back(0x00);
  return b;
}

struct UserNameCase {
  const char* name;
  FakeName answer;
  Bytes gathered;
};
void PrintTo(const UserNameCase& c, std::ostream* os) { *os << c.name; }

class CollectUserNameTest : public ::testing::TestWithParam<UserNameCase> {};

TEST_P(CollectUserNameTest, GathersTheNameWithItsZero) {
  FakeAccountNames accounts;
  accounts.user = GetParam().answer;
  EXPECT_THAT(CollectUserName(accounts).view(), ElementsAreArray(GetParam().gathered));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollectUserNameTest,
    ::testing::Values(
        UserNameCase{"Ab", Answers("ab"), {0x61, 0x62, 0x00}},
        // Bytes as the system gives them, in its code page: no case folding, high bytes kept.
        UserNameCase{"CaseAndHighBytesKept", Answers("J\xF6rg ADMIN"),
                     {0x4A, 0xF6, 0x72, 0x67, 0x20, 0x41, 0x44, 0x4D, 0x49, 0x4E, 0x00}},
        UserNameCase{"CallFails", Fails(), {}},
        // The area is 256 bytes: 255 characters and the zero fit, 256 characters do not.
        UserNameCase{"Fits255Characters", Answers(std::string(255, 'u')), WithZero(Repeated(255, 'u'))},
        UserNameCase{"TooLong256Characters", Answers(std::string(256, 'u')), {}},
        // A platform that reports more than the area holds must not make the source read past
        // its 256 bytes (the sanitizer build sees an overread of the area).
        UserNameCase{"CountLargerThanArea", AnswersWithCount(std::string(400, 'u'), 400),
                     Repeated(256, 'u')},
        UserNameCase{"CountFarLargerThanArea", AnswersWithCount(std::string(300, 'v'), 0xFFFFFFFF),
                     Repeated(256, 'v')}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv
