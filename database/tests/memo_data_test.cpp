// Memos about employees: the look-ups by employee, type and category, and the
// period lists with both bounds included.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "database/tables/memo_data.h"
#include "foundation/core/exception.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

TDateTime At(int day, int hour = 0) { return EncodeDate(2024, 5, day) + EncodeTime(hour, 0, 0, 0); }

class Memos : public ::testing::Test {
 protected:
  void Store(std::int32_t fileKey, std::int32_t category, std::int32_t type, TDateTime when, std::string text) {
    auto row = memos_->NewEntry();
    row->SetFileKey(fileKey);
    row->SetCategory(category);
    row->SetMemoType(type);
    row->SetModifier(when);
    row->SetMemoText(text);
    ASSERT_TRUE(row->Save());
  }

  static std::vector<std::string> Texts(const std::shared_ptr<IQelBaseList>& list) {
    std::vector<std::string> texts;
    for (std::int32_t i = 0; list && i < list->Count(); ++i)
      texts.push_back(IntfCast<IQelMemoDataEntry>(list->GetItem(i))->GetMemoText());
    return texts;
  }

  testing::TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
  std::shared_ptr<TQelMemoDataTable> memos_ = testing::TableOn<TQelMemoDataTable>(connection_);
};

TEST_F(Memos, AreFoundByEmployeeTypeCategoryAndPeriod) {
  Store(7, 1, 2, At(10, 8), "seven early");
  Store(7, 1, 3, At(12, 9), "seven late");
  Store(9, 1, 2, At(11), "nine");
  Store(7, 2, 2, At(11), "other category");

  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(memos_->GetMemoListForPeriod(7, 1, At(10, 8), At(12, 9), list));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"seven early", "seven late"})) << "both bounds included";
  ASSERT_TRUE(memos_->GetMemoListAt(7, 1, At(12, 9), list));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"seven late"}));
  ASSERT_TRUE(memos_->GetMemoListOfType(7, 1, 2, list));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"seven early"}));

  ASSERT_TRUE(memos_->GetEmployeesMemoList({}, At(1), At(31), list));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"seven early", "other category", "seven late", "nine"}));
  const std::array<std::int32_t, 1> nine = {9};
  ASSERT_TRUE(memos_->GetEmployeesMemoList(nine, At(1), At(31), list));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"nine"}));

  std::shared_ptr<IQelMemoDataEntry> memo;
  EXPECT_TRUE(memos_->FindMemo(7, 1, 3, memo));
  EXPECT_EQ(memo->GetMemoText(), "seven late");
  EXPECT_FALSE(memos_->FindMemo(9, 1, 3, memo));
  EXPECT_EQ(memo, nullptr);
  ASSERT_TRUE(memos_->FindByFileKeyAndType(9, 2, memo));
  EXPECT_EQ(memo->GetModifier(), At(11));

  ASSERT_TRUE(memos_->DeleteByTypeAndCategory(2, 1));
  ASSERT_TRUE(memos_->GetEmployeesMemoList({}, At(1), At(31), list));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"other category", "seven late"}));
}

// The table has no user-data column: the accessors answer the missing-parameter
// value, write nothing and leave a stored row unchanged.
TEST_F(Memos, UserDataAccessorsTouchNoColumn) {
  Store(7, 1, 2, At(10), "kept");
  std::shared_ptr<IQelMemoDataEntry> memo;
  ASSERT_TRUE(memos_->FindMemo(7, 1, 2, memo));
  const std::int32_t state = memo->GetState();
  memo->SetUserData(Variant::FromBytes({1, 2, 3}));
  const std::array<std::uint8_t, 3> bytes = {4, 5, 6};
  memo->SetUserDataBytes(bytes);
  EXPECT_EQ(memo->GetState(), state);
  EXPECT_FALSE(memo->IsModified());
  EXPECT_TRUE(memo->GetUserData().IsMissingParam());
  EXPECT_EQ(memo->GetUserDataSize(), 0);
  std::array<std::uint8_t, 3> buffer = {9, 9, 9};
  EXPECT_THROW(memo->GetUserDataBytes(buffer), EConvertError);
  EXPECT_EQ(buffer, (std::array<std::uint8_t, 3>{9, 9, 9}));
  EXPECT_EQ(memo->GetMemoText(), "kept");
}

}  // namespace
}  // namespace korvane
