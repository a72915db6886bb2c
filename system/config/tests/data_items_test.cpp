// Data items: the lists' own count keys, the grouped row's sparse store and
// run-time employee list, the managed record's load-time stamp, personnel
// items under both interfaces, and rendering groups' nested lists.
#include <functional>
#include <string>

#include "foundation/time/datetime.h"
#include "system/config/data_items_intf.h"
#include "system/config/test_employees_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::BagPtr;
using testing::Dword;
using testing::Make;
using testing::Nested;
using testing::NewBag;
using testing::Stored;
using testing::TypeOf;

BagPtr ListBag(const char* countKey, const char* itemFormat, int count) {
  auto bag = NewBag();
  bag->WriteDWORD(countKey, count);
  for (int i = 0; i < count; ++i) {
    auto item = NewBag();
    item->WriteDWORD("ItemIdentifier", 10 + i);
    bag->WriteMultiValue(std::string(itemFormat) + std::to_string(i), item);
  }
  return bag;
}

TEST(DataItemLists, CountIsReadOnlyFromTheListsOwnKey) {
  struct Case {
    const char* countKey;
    const char* itemWord;
    std::function<std::int32_t(const BagPtr&)> loadedCount;
  } cases[] = {
      {"GroupedDataItems", "GroupedDataItem",
       [](const BagPtr& b) { return Make<IQelGroupedDataItems>(GetQelGroupedDataItemsObj, b)->GetCount(); }},
      {"ManagedDataItems", "ManagedDataItem",
       [](const BagPtr& b) { return Make<IQelManagedDataItems>(GetQelManagedDataItemsObj, b)->GetCount(); }},
      {"EmpPISDataItems", "EmpPISDataItem",
       [](const BagPtr& b) { return Make<IQelEmpPISDataItems>(GetQelEmpPISDataItemsObj, b)->GetCount(); }},
      {"RenderingGroups", "RenderingGroup",
       [](const BagPtr& b) { return Make<IQelRenderingGroups>(GetQelRenderingGroupsObj, b)->GetCount(); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.loadedCount(ListBag(c.countKey, c.itemWord, 2)), 2) << c.countKey;
    EXPECT_EQ(c.loadedCount(ListBag("Count", c.itemWord, 2)), 0) << c.countKey << " under \"Count\"";
  }
}

TEST(DataItemLists, IdentifierLookUpAndDeletePastTheEnd) {
  auto list = Make<IQelEmpPISDataItems>(GetQelEmpPISDataItemsObj);
  for (std::int32_t id : {5, 7, 9, 7}) {
    auto item = Make<IQelEmpPISDataItem>(GetQelEmpPISDataItemObj);
    item->SetItemIdentifier(id);
    list->Add(item);
  }
  EXPECT_EQ(list->IndexOfItemIdentifier(7), 1);
  EXPECT_EQ(list->IndexOfItemIdentifier(8), -1);
  list->Delete(4);
  EXPECT_EQ(list->GetCount(), 4) << "past the end changes nothing";
  list->Delete(0);
  EXPECT_EQ(list->IndexOfItemIdentifier(7), 0);
  auto stored = Stored(*list);
  EXPECT_EQ(Dword(stored, "EmpPISDataItems"), 3);
  EXPECT_EQ(TypeOf(stored, "Count"), 0);
  EXPECT_EQ(Make<IQelRenderingGroups>(GetQelRenderingGroupsObj)->FindIndex(0), -1);
}

TEST(GroupedDataItems, EventDateSparseSinglesAndRunTimeEmployees) {
  auto item = Make<IQelGroupedDataItem>(GetQelGroupedDataItemObj);
  EXPECT_EQ(TypeOf(Stored(*item), "EventDate"), 0);
  item->SetEventDate(0.5);
  item->SetHistHours(123.456f);
  ASSERT_NE(item->GetTestEmployees(), nullptr);
  auto employee = item->GetTestEmployees();
  employee->SetMenuCaption("kept in memory only");
  auto bag = Stored(*item);
  EXPECT_EQ(TypeOf(bag, "TestEmployees"), 0);
  auto loaded = Make<IQelGroupedDataItem>(GetQelGroupedDataItemObj, bag);
  EXPECT_EQ(loaded->GetEventDate(), 0.5);
  EXPECT_EQ(loaded->GetHistHours(), 123.456f);
  ASSERT_NE(loaded->GetTestEmployees(), nullptr);
  EXPECT_EQ(loaded->GetTestEmployees()->GetCount(), 0);
  EXPECT_EQ(loaded->GetTestEmployees()->GetMenuCaption(), "Schedules");
  item->PopulateFromMultiValue(bag);
  EXPECT_NE(item->GetTestEmployees(), employee) << "every load starts a new list";
  ASSERT_NE(loaded->GetUserData(), nullptr);
}

TEST(ManagedDataItems, DateTimeDefaultsToTheLoadMomentAndPersonnelItemsAnswerBoth) {
  ScopedClock clock(46000.5);
  auto fresh = Make<IQelManagedDataItem>(GetQelManagedDataItemObj, NewBag());
  EXPECT_EQ(fresh->GetAsDateTime(), 46000.5);
  EXPECT_EQ(fresh->GetWidth(), 90);
  EXPECT_EQ(fresh->GetPeriodSel(), 2);
  EXPECT_NE(TypeOf(Stored(*fresh), "UserData"), 0);
  auto stamped = NewBag();
  stamped->WriteDouble("AsDateTime", 45000.25);
  stamped->WriteDWORD("ItemIdentifier", 17);
  auto pis = Make<IQelEmpPISDataItem>(GetQelEmpPISDataItemObj, stamped);
  EXPECT_EQ(pis->GetAsDateTime(), 45000.25);
  auto managed = IntfCast<IQelManagedDataItem>(pis);
  ASSERT_NE(managed, nullptr);
  EXPECT_EQ(managed->GetItemIdentifier(), 17);
}

TEST(RenderingGroups, NestedListsAreAlwaysHeldAfterLoading) {
  auto bag = NewBag();
  bag->WriteMultiValue("ManagedDataItems", ListBag("ManagedDataItems", "ManagedDataItem", 3));
  auto group = Make<IQelRenderingGroup>(GetQelRenderingGroupObj, bag);
  ASSERT_NE(group->GetEmpPISDataItems(), nullptr);
  EXPECT_EQ(group->GetEmpPISDataItems()->GetCount(), 0);
  EXPECT_EQ(group->GetManagedDataItems()->GetCount(), 3);
  auto stored = Stored(*group);
  EXPECT_EQ(Dword(Nested(stored, "ManagedDataItems"), "ManagedDataItems"), 3);
  EXPECT_NE(TypeOf(stored, "EmpPISDataItems"), 0);
}

}  // namespace
}  // namespace korvane
