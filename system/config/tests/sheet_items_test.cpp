// Exception operations (defaults, the standard six, the look-up), the held
// employment-history bag of incident views, and the schedule lists' caption
// and exchange.
#include <string>
#include <tuple>
#include <vector>

#include "foundation/core/exception.h"
#include "system/config/sheet_items_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::Dword;
using testing::Image;
using testing::Make;
using testing::Nested;
using testing::NewBag;
using testing::Stored;
using testing::TypeOf;

TEST(ExceptionOperations, NewOperationIsTardyWithThreeDefaultStatuses) {
  auto op = Make<IQelExceptionOperation>(GetQelExceptionOperationObj);
  EXPECT_EQ(op->GetName(), "Tardy");
  EXPECT_EQ(op->GetHint(), "Tardy");
  EXPECT_EQ(op->GetException(), 2);
  EXPECT_EQ(op->GetPerformanceMode(), 1);
  EXPECT_EQ(op->GetAlternateBackgroundColor(), 14804223);
  EXPECT_FALSE(op->GetIdentifyUsingDate());
  for (const auto& status : {op->GetUnaddressedException(), op->GetAddressedException(),
                             op->GetApprovedException()}) {
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetOperation(), 2);
    EXPECT_EQ(status->GetException(), 0);
  }
  // A status stored inside the operation comes back with its own values.
  op->GetAddressedException()->SetOperation(0);
  op->GetAddressedException()->SetException(7);
  auto again = Make<IQelExceptionOperation>(GetQelExceptionOperationObj, Stored(*op));
  EXPECT_EQ(again->GetAddressedException()->GetOperation(), 0);
  EXPECT_EQ(again->GetAddressedException()->GetException(), 7);
  EXPECT_EQ(again->GetApprovedException()->GetOperation(), 2);
}

TEST(ExceptionOperations, ResetToDefaultsReplacesTheListWithTheStandardSix) {
  auto list = Make<IQelExceptionOperations>(GetQelExceptionOperationsObj);
  for (int i = 0; i < 3; ++i) {
    auto extra = Make<IQelExceptionOperation>(GetQelExceptionOperationObj);
    extra->SetException(10);
    extra->SetName("Old");
    list->Add(extra, extra);
  }
  list->ResetToDefaults();
  ASSERT_EQ(list->GetCount(), 6);
  using Row = std::tuple<std::string, std::string, std::int32_t, std::int32_t, bool, bool>;
  const std::vector<Row> expected{
      {"Tardy", "Tardy Exception", 2, 1, true, true},
      {"Left Early", "Left Early Exception", 3, 1, true, true},
      {"Unscheduled", "Unscheduled Exception", 9, 1, true, true},
      {"Absent", "Absent Exception", 10, 1, true, true},
      {"Arrived Early", "Arrived Early Exception", 1, 0, false, false},
      {"Left Late", "Left Late Exception", 4, 0, false, false},
  };
  std::vector<Row> rows;
  std::shared_ptr<IQelExceptionOperation> op;
  for (std::int32_t i = 0; i < list->GetCount(); ++i) {
    list->GetItem(i, op);
    rows.emplace_back(op->GetName(), op->GetHint(), op->GetException(), op->GetPerformanceMode(),
                      op->GetApplyBackgroundColor(), op->GetExceptionRequiresAddressing());
    EXPECT_TRUE(op->GetNoSpecialAction()) << i;
  }
  EXPECT_EQ(rows, expected);

  list->FindByException(10, op);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->GetName(), "Absent");
  list->FindByException(7, op);
  EXPECT_EQ(op, nullptr) << "no long-lunch operation: the result is cleared";
}

TEST(IncidentViews, EmploymentHistoryBagIsHeldAndStoredBackAsGiven) {
  auto plain = Make<IQelIncidentView>(GetQelIncidentViewObj, NewBag());
  EXPECT_EQ(plain->GetName(), "New Incident View");
  EXPECT_EQ(plain->GetReqState(), 2);
  EXPECT_EQ(plain->GetEmplHistProps(), nullptr);
  EXPECT_EQ(TypeOf(Stored(*plain), "EmplHistProps"), 0) << "nothing held, nothing stored";

  auto props = NewBag();
  props->WriteDWORD("ColumnWidth", 120);
  props->WriteString("Caption", "History");
  auto bag = NewBag();
  bag->WriteMultiValue("EmplHistProps", props);
  bag->WriteBoolean("CanCreateIncident", 0);
  auto view = Make<IQelIncidentView>(GetQelIncidentViewObj, bag);
  ASSERT_NE(view->GetEmplHistProps(), nullptr);
  EXPECT_EQ(Dword(view->GetEmplHistProps(), "ColumnWidth"), 120);
  EXPECT_FALSE(view->GetCanCreateIncident());
  EXPECT_TRUE(view->GetCanChangeIncident());
  auto stored = Stored(*view);
  EXPECT_EQ(Image(Nested(stored, "EmplHistProps")), Image(props));

  view->GetEmplHistProps()->WriteDWORD("ColumnWidth", 80);
  EXPECT_EQ(Dword(Nested(Stored(*view), "EmplHistProps"), "ColumnWidth"), 80) << "the getter hands out the held bag";
  view->SetEmplHistProps(nullptr);
  EXPECT_EQ(TypeOf(Stored(*view), "EmplHistProps"), 0);
}

TEST(ScheduleLists, DefaultsCaptionAndExchange) {
  auto item = Make<IQelScheduleItem>(GetQelScheduleItemObj);
  EXPECT_EQ(item->GetSchHours(), 0);
  EXPECT_EQ(item->GetStartTime(), 0.0);
  EXPECT_EQ(item->GetEndTime(), 0.0);
  ASSERT_NE(item->GetQelWorkgroupSet(), nullptr);
  auto quick = Make<IQelQuickSchedule>(GetQelQuickScheduleObj);
  EXPECT_EQ(quick->GetSchHours(), 480);
  EXPECT_DOUBLE_EQ(quick->GetStartTime(), 8.0 / 24);
  EXPECT_DOUBLE_EQ(quick->GetEndTime(), 17.0 / 24);
  EXPECT_TRUE(Make<IQelPayLineItem>(GetQelPayLineItemObj)->GetIsHours());

  auto empty = Stored(*Make<IQelQuickSchedules>(GetQelQuickSchedulesObj));
  EXPECT_EQ(Dword(empty, "Count"), 0);
  std::string caption;
  empty->ReadString("MenuCaption", "", 261, caption);
  EXPECT_EQ(caption, "Schedules");

  auto lines = Make<IQelPayLineItems>(GetQelPayLineItemsObj);
  for (std::int32_t dop : {1, 2, 3}) {
    auto line = Make<IQelPayLineItem>(GetQelPayLineItemObj);
    line->SetDop(dop);
    lines->Add(line, line);
  }
  lines->SetMenuCaption("Pay lines");
  lines->Exchange(0, 2);
  auto loaded = Make<IQelPayLineItems>(GetQelPayLineItemsObj, Stored(*lines));
  EXPECT_EQ(loaded->GetMenuCaption(), "Pay lines");
  std::vector<std::int32_t> dops;
  std::shared_ptr<IQelPayLineItem> line;
  for (std::int32_t i = 0; i < loaded->GetCount(); ++i) {
    loaded->GetItem(i, line);
    dops.push_back(line->GetDop());
  }
  EXPECT_EQ(dops, (std::vector<std::int32_t>{3, 2, 1}));
  EXPECT_THROW(lines->Exchange(0, 3), ERangeError);
  EXPECT_THROW(lines->Exchange(-1, 0), ERangeError);
}

}  // namespace
}  // namespace korvane
