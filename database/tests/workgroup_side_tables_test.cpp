// The tables keyed by workgroup: zeros as wildcards, the branch queries of
// the validation combinations and the holiday rules' defaults.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "database/tables/workgroup_side_tables.h"
#include "database/tests/test_connection.h"

namespace korvane {
namespace {

TWorkgroupLevels Levels(std::int16_t wg1, std::int16_t wg2, std::int16_t wg3, std::int16_t wg4 = 0) {
  return {wg1, wg2, wg3, wg4, 0, 0, 0};
}

class WorkgroupSideTables : public ::testing::Test {
 protected:
  testing::TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
};

TEST_F(WorkgroupSideTables, ValidationZerosMatchAnyNumber) {
  auto validation = testing::TableOn<TQelWGValidationTable>(connection_, 0);
  for (const auto& [user, levels] : {std::pair{5, Levels(1, 0, 3)}, std::pair{0, Levels(1, 2, 4)},
                                     std::pair{0, Levels(4, 2, 9)}, std::pair{0, Levels(1, 7, 9)}}) {
    auto row = validation->NewEntry();
    row->SetUserID(user);
    row->SetWorkgroup(levels);
    ASSERT_TRUE(row->Save());
  }
  std::shared_ptr<IQelWGValidationEntry> found;
  ASSERT_TRUE(validation->FindMatching(Levels(1, 2, 3), found));
  EXPECT_EQ(found->GetUserID(), 5);
  EXPECT_FALSE(validation->FindMatching(Levels(2, 2, 3), found));

  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(validation->ListLevelValues(0, 0, {}, list));
  ASSERT_EQ(list->Count(), 2) << "the distinct numbers of level 1";
  const std::array<std::int32_t, 1> parents = {1};
  ASSERT_TRUE(validation->ListLevelValues(2, 2, parents, list));
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(IntfCast<IQelWGValidationEntry>(list->GetItem(0))->GetWG3(), 4);

  validation->ListUserZeroRows(Levels(4, 0, 0), list);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(IntfCast<IQelWGValidationEntry>(list->GetItem(0))->GetWG3(), 9);

  ASSERT_TRUE(validation->DeleteBranch(2, 2, parents));
  ASSERT_TRUE(validation->ListAll(list));
  EXPECT_EQ(list->Count(), 3) << "only 1/2/x went";
}

TEST_F(WorkgroupSideTables, LabelsAreFoundByTheirWholeWorkgroup) {
  auto labels = testing::TableOn<TQelWGLabelTable>(connection_, 1);
  for (const auto& [caption, levels] : {std::pair{"Night", Levels(1, 2, 3, 4)}, std::pair{"Day", Levels(1, 2, 3, 0)}}) {
    auto row = labels->NewEntry();
    row->SetCaption(caption);
    row->SetWorkgroup(levels);
    ASSERT_TRUE(row->Save());
  }
  std::shared_ptr<IQelWGLabelEntry> found;
  ASSERT_TRUE(labels->FindByWorkgroup(Levels(1, 2, 3, 0), found));
  EXPECT_EQ(found->GetCaption(), "Day") << "0 is a number of its own here, not a wildcard";
  EXPECT_FALSE(labels->FindByWorkgroup(Levels(1, 2, 3, 5), found));
  std::shared_ptr<IQelBaseList> list;
  labels->ListAllOrdered(2, list);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(IntfCast<IQelWGLabelEntry>(list->GetItem(0))->GetCaption(), "Day") << "ordered down to WG4";
}

TEST_F(WorkgroupSideTables, HolidayRulesApplyWithWildcards) {
  auto holidays = testing::TableOn<TQelWgHolidaysTable>(connection_, 0);
  auto fresh = holidays->NewEntry();
  EXPECT_EQ(fresh->GetStatus(), 255);
  EXPECT_EQ(fresh->GetActiveCondition(), 255);
  EXPECT_EQ(fresh->GetFlags(), 3);
  EXPECT_EQ(fresh->GetAmount(), 480);
  EXPECT_EQ(fresh->GetRate(), 1.0f);
  EXPECT_EQ(fresh->GetDataSize(), 4);

  const auto rule = [&](std::int32_t payClass, std::int32_t status, TWorkgroupLevels levels, double effective) {
    auto row = holidays->NewEntry();
    row->SetPayClass(payClass);
    row->SetStatus(status);
    row->SetWorkgroup(levels);
    row->SetEffDate(45000 + effective);
    ASSERT_TRUE(row->Save());
  };
  rule(0, 255, Levels(0, 0, 0), 3);
  rule(2, 1, Levels(5, 0, 0), 2);
  rule(3, 255, Levels(0, 0, 0), 1);
  rule(2, 255, Levels(6, 0, 0), 0);

  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(holidays->ListApplicable(0, Levels(0, 0, 0), 0, 0, list));
  EXPECT_EQ(list->Count(), 4);
  EXPECT_EQ(IntfCast<IQelWgHolidaysEntry>(list->GetItem(0))->GetPayClass(), 2) << "by effective date";
  ASSERT_TRUE(holidays->ListApplicable(2, Levels(5, 1, 1), 0, 1, list));
  std::vector<std::int32_t> classes;
  for (std::int32_t i = 0; i < list->Count(); ++i)
    classes.push_back(IntfCast<IQelWgHolidaysEntry>(list->GetItem(i))->GetPayClass());
  EXPECT_EQ(classes, (std::vector<std::int32_t>{2, 0}));

  auto rates = testing::TableOn<TQelWgRatesTable>(connection_);
  EXPECT_EQ(rates->NewEntry()->GetDescr(), "New Rule");
  EXPECT_EQ(rates->NewEntry()->GetWGLevel(), 1);
}

}  // namespace
}  // namespace korvane
