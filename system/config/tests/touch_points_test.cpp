// Touch-point definitions and events, and the diagnostic conditions.
#include <string>

#include "system/config/diagnostics_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/touch_points_intf.h"
#include "system/config/triggers_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using testing::Dword;
using testing::Make;
using testing::Stored;
using testing::TypeOf;

TEST(TouchPoints, ADefinitionFromNoBagHoldsItsDefaultParts) {
  auto point = Make<IQelTouchPointDef>(GetQelTouchPointDefObj);
  EXPECT_EQ(point->GetEmpDescrTemplate(), "{empname} ({empid}) {eventdescr}");
  EXPECT_EQ(point->GetRecordEmpDialogSubject(), "Notice");
  EXPECT_EQ(point->GetDayz(), 255);
  EXPECT_EQ(point->GetValidOn(), 29221.0);
  EXPECT_EQ(point->GetExpires(), 73050.0);
  EXPECT_TRUE(point->GetEnabled() && point->GetSkipNotifOnZero() && point->GetCoaleseEmpsIntoOneMsg());
  EXPECT_TRUE(point->GetRecordAsEmpDialog());
  EXPECT_FALSE(point->GetRecompute());
  EXPECT_EQ(point->GetRecompPeriodSel(), 2);
  EXPECT_EQ(point->GetGUID().size(), 38u);
  BagPtr bag = Stored(*point);
  for (const char* part : {"WorkgroupSets", "ComposedMessage", "EventQueTrigger", "TriggerActionRule", "UserData"})
    EXPECT_EQ(TypeOf(bag, part), HD_MULTIVALUE) << part;

  point->SetComposedMessage(nullptr);
  bag = Stored(*point);
  EXPECT_EQ(TypeOf(bag, "ComposedMessage"), 0);
  auto again = Make<IQelTouchPointDef>(GetQelTouchPointDefObj, bag);
  ASSERT_NE(again->GetComposedMessage(), nullptr) << "a default message again";
  EXPECT_EQ(again->GetGUID(), point->GetGUID());

  auto event = Make<IQelTouchPointEvent>(GetQelTouchPointEventObj);
  EXPECT_EQ(event->GetCaption(), "");
  EXPECT_EQ(event->GetEmpCount(), 0);
  EXPECT_EQ(event->GetMinDate(), 0.0);
  EXPECT_NE(event->GetTriggerActionRule(), nullptr);
  EXPECT_EQ(event->GetTriggerActionRule()->GetCommPref(), 8);
}

TEST(TouchPoints, TheListFindsByExactIdentity) {
  auto list = Make<IQelTouchPointDefs>(GetQelTouchPointDefsObj);
  std::shared_ptr<IQelTouchPointDef> point;
  for (const char* descr : {"Morning", "Evening"}) {
    list->CreateItem(nullptr, point);
    point->SetDescr(descr);
    list->Add(point, point);
  }
  const std::string id = point->GetGUID();
  EXPECT_EQ(list->IndexOfGUID(id), 1);
  std::string descr = "before";
  list->DescrOfGUID(id, descr);
  EXPECT_EQ(descr, "Evening");
  list->DescrOfGUID("{00000000-0000-0000-0000-000000000000}", descr);
  EXPECT_EQ(descr, "");
  std::shared_ptr<IQelTouchPointDef> found;
  list->FindByGUID(id, found);
  EXPECT_EQ(found, point);
}

TEST(DiagConditions, AConditionFromNoBagStoresItsDefaults) {
  const BagPtr bag = Stored(*Make<IQelDiagCondition>(GetQelDiagConditionObj));
  EXPECT_EQ(Dword(bag, "TestSet"), 0);
  EXPECT_EQ(Dword(bag, "PeriodSel"), 2);
  EXPECT_EQ(Dword(bag, "WeekBegins"), 1);
  double date = -1;
  bag->ReadDouble("BiWeekBegins", -1, date);
  EXPECT_EQ(date, 29221.0);
  EXPECT_EQ(TypeOf(bag, "FloatAmount"), HD_SINGLE);
  EXPECT_EQ(TypeOf(bag, "TaggedContents"), HD_MULTIVALUE);
  std::string descr = "x";
  bag->ReadString("Descr", "x", 261, descr);
  EXPECT_EQ(descr, "");
}

}  // namespace
}  // namespace korvane
