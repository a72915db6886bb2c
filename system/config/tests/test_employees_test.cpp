// Employee records: the test employee's defaults and sparse store, its
// workgroup text, lists that skip missing slots, the file-key look-up and
// the schedule employees' whole-day aggregates.
#include <string>
#include <vector>

#include "foundation/workgroups/workgroup.h"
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

constexpr double kJan1980 = 29221.0;

std::string Text(const BagPtr& bag, std::string_view name) {
  std::string text;
  bag->ReadString(name, "<none>", 261, text);
  return text;
}

TEST(TestEmployees, EmptyBagGivesDefaultsAndAStoreWithoutEmptyExtras) {
  auto e = Make<IQelTestEmployee>(GetQelTestEmployeeObj, NewBag());
  EXPECT_EQ(e->GetPayClass(), 1);
  EXPECT_EQ(e->GetClkGroup(), 1);
  EXPECT_EQ(e->GetSchHours(), 480);
  EXPECT_DOUBLE_EQ(e->GetStartTime(), 8.0 / 24);
  EXPECT_DOUBLE_EQ(e->GetEndTime(), 17.0 / 24);
  EXPECT_TRUE(e->GetBuildName());
  EXPECT_EQ(e->GetStatusTypeEffDate(), kJan1980);
  EXPECT_EQ(e->GetSchPattEffDate(), kJan1980);
  EXPECT_EQ(e->GetRateEffDate(), kJan1980);
  EXPECT_EQ(e->GetWG(), TWorkgroupLevels{});
  EXPECT_NE(e->GetPersistentDataItems(), nullptr);

  auto bag = Stored(*e);
  for (const char* absent : {"FirstName", "SSN", "PIN", "SchDate", "SchType", "eMail", "AuxData"})
    EXPECT_EQ(TypeOf(bag, absent), 0) << absent;
  EXPECT_EQ(Text(bag, "Name"), "");
  EXPECT_EQ(Text(bag, "WG"), "0-0-0-0-0-0-0");
  EXPECT_NE(TypeOf(bag, "PersistentDataItems"), 0);

  e->SetPIN(4321);
  e->SetSSN("123-45-6789");
  e->SetPersistentDataItems(nullptr);
  bag = Stored(*e);
  EXPECT_EQ(Dword(bag, "PIN"), 4321);
  EXPECT_EQ(Text(bag, "SSN"), "123-45-6789");
  EXPECT_EQ(TypeOf(bag, "PersistentDataItems"), 0) << "no list held, none stored";
}

TEST(TestEmployees, WorkgroupTextReadsEachLevelOnItsOwn) {
  struct Case {
    const char* text;
    TWorkgroupLevels levels;
  } cases[] = {
      {"3-x-5", {3, 0, 5, 0, 0, 0, 0}},
      {"1-2-3-4-5-6-7", {1, 2, 3, 4, 5, 6, 7}},
      {"", {}},
      {"garbage", {}},
  };
  for (const Case& c : cases) {
    auto bag = NewBag();
    bag->WriteString("WG", c.text);
    auto e = Make<IQelTestEmployee>(GetQelTestEmployeeObj, bag);
    EXPECT_EQ(e->GetWG(), c.levels) << c.text;
    auto again = Make<IQelTestEmployee>(GetQelTestEmployeeObj, Stored(*e));
    EXPECT_EQ(again->GetWG(), c.levels) << c.text << " after a round trip";
  }
}

TEST(TestEmployees, ListSkipsMissingSlotsAndRenumbers) {
  auto bag = NewBag();
  bag->WriteDWORD("Count", 3);
  for (int i : {0, 2}) {
    auto item = NewBag();
    item->WriteDWORD("Filekey", 100 + i);
    bag->WriteMultiValue("TestEmployee" + std::to_string(i), item);
  }
  auto list = Make<IQelTestEmployees>(GetQelTestEmployeesObj, bag);
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->GetMenuCaption(), "Schedules");
  EXPECT_NE(list->GetPersistentDataItems(), nullptr);
  auto stored = Stored(*list);
  EXPECT_EQ(Dword(stored, "Count"), 2);
  EXPECT_EQ(Dword(Nested(stored, "TestEmployee0"), "Filekey"), 100);
  EXPECT_EQ(Dword(Nested(stored, "TestEmployee1"), "Filekey"), 102);
  EXPECT_EQ(TypeOf(stored, "TestEmployee2"), 0);

  std::shared_ptr<IQelTestEmployee> e;
  list->CreateItem(Nested(stored, "TestEmployee0"), e);
  list->Add(e, e);
  EXPECT_EQ(list->IndexOfFilekey(100), 0) << "the first of two equal file keys";
  EXPECT_EQ(list->IndexOfFilekey(102), 1);
  EXPECT_EQ(list->IndexOfFilekey(7), -1);
  list->Exchange(0, 1);
  EXPECT_EQ(list->IndexOfFilekey(100), 1);
}

TEST(SchEmployees, DayAggregatesSplitWorkAndBenefitSchedules) {
  constexpr double kDay = 46082.0;
  struct Row {
    double date;
    std::int32_t type;
  } rows[] = {{kDay, 0}, {kDay + 0.25, 1}, {kDay + 0.5, 2}, {kDay + 1439.0 / 1440, 3},
              {kDay + 1, 0}, {kDay - 1, 2}, {kDay, -1}};
  auto list = Make<IQelSchEmployees>(GetQelSchEmployeesObj);
  EXPECT_EQ(list->SumSchHoursOnDate(kDay), 0);
  for (const Row& r : rows) {
    auto s = Make<IQelSchEmployee>(GetQelSchEmployeeObj);
    s->SetSchDate(r.date);
    s->SetSchType(r.type);
    list->Add(s, s);
  }
  // The type -1 schedule counts in the total only: it is neither work nor benefit.
  EXPECT_EQ(list->SumSchHoursOnDate(kDay + 0.9), 2400);
  EXPECT_EQ(list->SumWorkSchHoursOnDate(kDay), 960);
  EXPECT_EQ(list->SumBenefitSchHoursOnDate(kDay), 960);
  EXPECT_EQ(list->CountWorkSchedulesOnDate(kDay), 2);
  EXPECT_EQ(list->CountBenefitSchedulesOnDate(kDay), 2);
  EXPECT_EQ(list->CountWorkSchedulesOnDate(kDay + 1), 1);
}

TEST(SchEmployees, CaptionAndDataItemsTravelAndTextsAreReadWhole) {
  const std::string longName(400, 'n');
  auto items = NewBag();
  items->WriteDWORD("Count", 0);
  auto employee = NewBag();
  employee->WriteString("Name", longName);
  auto bag = NewBag();
  bag->WriteDWORD("Count", 1);
  bag->WriteMultiValue("SchEmployee0", employee);
  bag->WriteString("MenuCaption", "Week");
  bag->WriteMultiValue("PersistentDataItems", items);
  auto list = Make<IQelSchEmployees>(GetQelSchEmployeesObj, bag);
  auto stored = Stored(*list);
  EXPECT_EQ(Text(stored, "MenuCaption"), "Week");
  EXPECT_NE(Nested(stored, "PersistentDataItems"), nullptr);
  std::shared_ptr<IQelSchEmployee> s;
  list->GetItem(0, s);
  EXPECT_EQ(s->GetName(), longName);
  EXPECT_NE(s->GetHomeWG(), nullptr);
  EXPECT_NE(s->GetSchWG(), nullptr);
}

}  // namespace
}  // namespace korvane
