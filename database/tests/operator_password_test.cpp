#include "database/operator_password.h"

#include <gtest/gtest.h>

#include <string>

#include "database/schema_data.h"
#include "foundation/codecs/md5.h"

namespace korvane {
namespace {

constexpr int kRounds = 1000;

TEST(OperatorPassword, IsAcceptedWhateverTheCaseTyped) {
  const std::string stored = MakeOperatorPasswordDigest("Tulip42x", kRounds);
  for (const char* typed : {"Tulip42x", "tulip42x", "TULIP42X", "tULIP42X"}) {
    SCOPED_TRACE(typed);
    EXPECT_TRUE(VerifyOperatorPassword(typed, stored));
  }
  for (const char* typed : {"Tulip42", "Tulip42x ", " Tulip42x", "Tulip43x", ""}) {
    SCOPED_TRACE(typed);
    EXPECT_FALSE(VerifyOperatorPassword(typed, stored));
  }
  // What is kept is the digest of the upper-case text.
  EXPECT_TRUE(VerifyPasswordDigest("TULIP42X", stored));
  EXPECT_FALSE(VerifyPasswordDigest("Tulip42x", stored));
}

TEST(OperatorPassword, IsSaltedAndRefusesTheOldUnsaltedDigest) {
  const std::string first = MakeOperatorPasswordDigest("Tulip42x", kRounds);
  const std::string second = MakeOperatorPasswordDigest("Tulip42x", kRounds);
  EXPECT_NE(first, second);
  EXPECT_TRUE(VerifyOperatorPassword("tulip42x", first));
  EXPECT_TRUE(VerifyOperatorPassword("tulip42x", second));
  EXPECT_FALSE(VerifyOperatorPassword("Tulip42x", MD5BufferHex("TULIP42X")));
  EXPECT_FALSE(VerifyOperatorPassword("", ""));
}

TEST(OperatorPassword, TheLongestDigestFitsThePasswordColumns) {
  // The round count is the only field of varying width.
  const std::size_t longest = MakeOperatorPasswordDigest("x", kRounds).size() - std::to_string(kRounds).size() +
                              std::to_string(kPasswordDigestMaxIterations).size();
  ASSERT_EQ(longest, 121u);
  for (const auto& table : {schema::USERS(), schema::USERPASS()}) {
    SCOPED_TRACE(table.TableName);
    bool found = false;
    for (const auto& field : table.FieldDefs) {
      if (field.Name != "PASSWORD") continue;
      found = true;
      EXPECT_GE(static_cast<std::size_t>(field.Size - 1), longest);  // the size counts the terminator
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace korvane
