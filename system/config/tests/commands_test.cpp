// Tool commands, sync items stamped at loading, and the parameter history.
#include "foundation/time/datetime.h"
#include "system/config/commands_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Make;
using testing::Stored;

TEST(ToolCommands, DefaultsAndLookUps) {
  const auto command = Make<IQelToolCommand>(GetQelToolCommandObj, NewBag());
  EXPECT_EQ(command->GetCommand(), 500);
  EXPECT_EQ(command->GetImageHeight(), 16);
  ASSERT_NE(command->GetUserData(), nullptr);
  std::shared_ptr<IQelApplyBulkSchCommand> bulk;
  command->CreateApplyBulkSchCommand(nullptr, bulk);
  ASSERT_NE(bulk, nullptr);
  EXPECT_TRUE(bulk->GetSkipBenefit());

  auto list = Make<IQelToolCommands>(GetQelToolCommandsObj);
  for (std::int32_t code : {500, 503, 503}) {
    std::shared_ptr<IQelToolCommand> item;
    list->CreateItem(nullptr, item);
    item->SetCommand(code);
    list->Add(item, item);
  }
  EXPECT_EQ(list->IndexOfCommand(503), 1);
  EXPECT_EQ(list->IndexOfCommand(501), -1);

  const auto locate = Make<IQelLocateWorkReplacementCommand>(GetQelLocateWorkReplacementCommandObj, NewBag());
  EXPECT_EQ(locate->GetHyperQuery(), "Employees without Schedules Today");
  EXPECT_EQ(locate->GetPISheet(), "Employee Addresses");
  EXPECT_EQ(locate->GetSortingColumnIndex(), -1);
  EXPECT_EQ(locate->GetNewSchSchStyle(), 2);
}

TEST(SyncItems, StampedAtLoadingUnlessTheBagHoldsAStamp) {
  ScopedClock clock(46000.5);
  const auto fresh = Make<IQelDBSyncDataItem>(GetQelDBSyncDataItemObj, NewBag());
  EXPECT_EQ(fresh->GetTimeStamp(), 46000.5);
  const BagPtr stamped = NewBag();
  stamped->WriteDouble("TimeStamp", 45000.25);
  EXPECT_EQ(Make<IQelDBSyncDataItem>(GetQelDBSyncDataItemObj, stamped)->GetTimeStamp(), 45000.25);
  EXPECT_EQ(Make<IQelDBSyncDataItems>(GetQelDBSyncDataItemsObj)->IndexOfDataItemType(0), -1);
}

TEST(ParamHistory, KeepsTheNewestWithinCapacity) {
  auto history = Make<IQelParamHistMgr>(GetQelParamHistMgrObj);
  history->SetCapacity(2);
  std::vector<BagPtr> bags{NewBag(), NewBag(), NewBag()};
  for (std::size_t i = 0; i < bags.size(); ++i) history->Push(bags[i], "step " + std::to_string(i));
  EXPECT_EQ(history->GetCount(), 2);
  bags[2]->WriteDWORD("Changed", 1);  // the history holds the caller's bag itself
  BagPtr popped;
  history->Pop(popped);
  EXPECT_EQ(popped, bags[2]);
  history->Pop(popped);
  EXPECT_EQ(popped, bags[1]);
  history->Pop(popped);
  EXPECT_EQ(popped, nullptr);

  history->Push(NewBag(), "kept");
  history->SetCapacity(0);
  history->Push(NewBag(), "dropped at once");
  EXPECT_EQ(history->GetCount(), 0);
}

}  // namespace
}  // namespace korvane
