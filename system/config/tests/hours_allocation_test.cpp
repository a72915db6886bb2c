// Hours allocations: arrays padded to the stored count, the delete rules of
// the arrays, and the user access definition's skipping load.
#include "foundation/core/exception.h"
#include "foundation/time/datetime.h"
#include "system/config/hours_allocation_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Dword;
using testing::Make;
using testing::Nested;
using testing::Stored;

BagPtr WithWg1(std::int16_t code) {
  BagPtr bag = NewBag();
  bag->WriteWord("WG1", static_cast<std::uint16_t>(code));
  bag->WriteDWORD("Percent", 40);
  return bag;
}

TEST(HoursAllocation, DefaultsOfAnEmptyBag) {
  const auto allocation = Make<IQelHoursAllocation>(GetQelHoursAllocationObj, NewBag());
  const auto set = Make<IQelHoursAllocationSet>(GetQelHoursAllocationSetObj, NewBag());
  EXPECT_EQ(allocation->GetFormula(), 0);
  EXPECT_EQ(allocation->GetBreakdownCount(), 0);
  EXPECT_EQ(allocation->GetPayDesCount(), 0);
  EXPECT_TRUE(allocation->GetAllowSupEditOverride());
  EXPECT_FALSE(allocation->GetEnforceDates());
  EXPECT_EQ(allocation->GetEffDate(), EncodeDate(1980, 1, 1));
  EXPECT_EQ(allocation->GetExpDate(), EncodeDate(2099, 12, 31));
  EXPECT_EQ(set->GetID(), 0);
  EXPECT_EQ(set->GetName(), "");
  EXPECT_EQ(set->GetAllocationCount(), 0);
  EXPECT_EQ(set->GetEffDate(), EncodeDate(1980, 1, 1));
  EXPECT_EQ(set->GetExpDate(), EncodeDate(2099, 12, 31));
}

TEST(HoursAllocation, MissingElementsLoadAsDefaults) {
  const BagPtr bag = NewBag();
  bag->WriteDWORD("Breakdowns", 3);
  bag->WriteMultiValue("Breakdown0", WithWg1(3));
  bag->WriteMultiValue("Breakdown2", WithWg1(5));
  bag->WriteDWORD("PayDesignations", 2);
  bag->WriteDWORD("PayDes0", 5);
  const auto allocation = Make<IQelHoursAllocation>(GetQelHoursAllocationObj, bag);
  ASSERT_EQ(allocation->GetBreakdownCount(), 3);
  std::shared_ptr<IQelHoursAllocationBreakdown> middle, last;
  allocation->GetBreakdown(1, middle);
  allocation->GetBreakdown(2, last);
  EXPECT_EQ(middle->GetWorkgroup(), TWorkgroupLevels{});
  EXPECT_EQ(middle->GetPercent(), 0);
  EXPECT_EQ(last->GetWorkgroup()[0], 5);
  ASSERT_EQ(allocation->GetPayDesCount(), 2);
  EXPECT_EQ(allocation->GetPayDes(0), 5);
  EXPECT_EQ(allocation->GetPayDes(1), 1) << "a missing pay designation is 1";

  const BagPtr stored = Stored(*allocation);
  EXPECT_NE(Nested(stored, "Breakdown1"), nullptr) << "stored densely";
  EXPECT_EQ(Dword(stored, "PayDes1"), 1);

  const BagPtr sets = NewBag();
  sets->WriteDWORD("AllocationSets", 0);
  sets->WriteMultiValue("AllocationSet0", NewBag());
  EXPECT_EQ(Make<IQelHoursAllocationSets>(GetQelHoursAllocationSetsObj, sets)->GetCount(), 0);
  sets->WriteDWORD("AllocationSets", 2);
  EXPECT_EQ(Make<IQelHoursAllocationSets>(GetQelHoursAllocationSetsObj, sets)->GetCount(), 2);
}

TEST(HoursAllocation, ArrayOperations) {
  const auto allocation = Make<IQelHoursAllocation>(GetQelHoursAllocationObj);
  for (std::int32_t percent : {10, 20, 30}) {
    std::shared_ptr<IQelHoursAllocationBreakdown> made, added;
    allocation->CreateBreakdown(made);
    made->SetPercent(percent);
    allocation->AddBreakdown(made, added);
    EXPECT_EQ(made, added);
  }
  struct Case {
    std::int32_t index;
    std::vector<std::int32_t> left;
  };
  // Each delete on what the previous one left.
  const Case cases[] = {{0, {20, 30}}, {1, {20}}, {5, {}}, {0, {}}};
  for (const Case& c : cases) {
    allocation->DeleteBreakdown(c.index);
    std::vector<std::int32_t> left;
    for (std::int32_t i = 0; i < allocation->GetBreakdownCount(); ++i) {
      std::shared_ptr<IQelHoursAllocationBreakdown> b;
      allocation->GetBreakdown(i, b);
      left.push_back(b->GetPercent());
    }
    EXPECT_EQ(left, c.left) << "DeleteBreakdown(" << c.index << ")";
  }
  std::shared_ptr<IQelHoursAllocationBreakdown> none;
  EXPECT_THROW(allocation->GetBreakdown(0, none), ERangeError);

  allocation->SetPayDesCount(3);
  const BagPtr stored = Stored(*allocation);
  EXPECT_EQ(Dword(stored, "PayDesignations"), 3);
  for (const char* name : {"PayDes0", "PayDes1", "PayDes2"}) EXPECT_EQ(Dword(stored, name), 0) << name;
  EXPECT_THROW(allocation->SetPayDesCount(-1), ERangeError);

  const auto sets = Make<IQelHoursAllocationSets>(GetQelHoursAllocationSetsObj);
  sets->Delete(0);  // nothing to delete
  EXPECT_EQ(sets->GetCount(), 0);
  auto set = Make<IQelHoursAllocationSet>(GetQelHoursAllocationSetObj);
  for (int i = 0; i < 2; ++i) {
    std::shared_ptr<IQelHoursAllocation> added;
    set->AddAllocation(Make<IQelHoursAllocation>(GetQelHoursAllocationObj), added);
  }
  std::shared_ptr<IQelHoursAllocation> first;
  set->GetAllocation(0, first);
  set->DeleteAllocation(1);
  ASSERT_EQ(set->GetAllocationCount(), 1) << "the index count - 1 removes the last";
  std::shared_ptr<IQelHoursAllocation> kept;
  set->GetAllocation(0, kept);
  EXPECT_EQ(kept, first);
}

TEST(HoursAllocation, NamesHold259Characters) {
  for (const std::size_t length : {259u, 260u}) {
    auto set = Make<IQelHoursAllocationSet>(GetQelHoursAllocationSetObj);
    set->SetName(std::string(length, 'n'));
    const auto back = Make<IQelHoursAllocationSet>(GetQelHoursAllocationSetObj, Stored(*set));
    EXPECT_EQ(back->GetName().size(), length == 259 ? 259u : 0u);
  }
}

TEST(UserAccessDefinition, LoadsOnlyPresentNumbers) {
  const BagPtr bag = NewBag();
  bag->WriteDWORD("UserCount", 3);
  bag->WriteDWORD("User0", 11);
  bag->WriteDWORD("User2", 13);
  bag->WriteDWORD("UserGroupCount", 1);
  bag->WriteDWORD("UserGroup0", 4);
  auto access = config::CreateAs<IQelUserAccessDefinition>("UserAccessDefinition", bag);
  ASSERT_EQ(access->GetUserCount(), 2);
  EXPECT_EQ(access->GetUser(1), 13);
  EXPECT_TRUE(access->HasUser(13));
  EXPECT_EQ(access->IndexOfUser(12), -1);
  EXPECT_TRUE(access->HasUserGroup(4));
  EXPECT_FALSE(access->IsEmpty());
  access->DeleteUser(9);
  access->DeleteUserGroup(0);
  access->DeleteUserGroup(0);  // already empty
  EXPECT_EQ(access->GetUserCount(), 1);
  EXPECT_EQ(access->GetUserGroupCount(), 0);
  access->DeleteUser(0);
  EXPECT_TRUE(access->IsEmpty());
  EXPECT_THROW(access->SetUser(0, 1), ERangeError);
}

}  // namespace
}  // namespace korvane
