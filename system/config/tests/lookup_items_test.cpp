// Lookup items (matching, sort keys), workgroup styles (their workgroups,
// the new and loaded defaults, reloads) and the daylight-saving periods.
#include "foundation/tests/text_form_locales.h"
#include "foundation/text/locale_settings.h"
#include "foundation/time/date_helpers.h"
#include "foundation/time/datetime.h"
#include "system/config/lookup_items_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_sets_intf.h"
#include "system/config/workgroup_styles.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Make;
using testing::Stored;

struct Rule {
  std::int32_t formula = 0, matchId = -1, minInt = 0, maxInt = 0;
  float minFloat = 0, maxFloat = 0;
  std::int16_t level1 = 0;
};

std::shared_ptr<IQelLookupItem> Item(const Rule& r) {
  auto item = Make<IQelLookupItem>(GetQelLookupItemObj);
  item->SetLookupFormula(r.formula);
  item->SetMatchID(r.matchId);
  item->SetMinInt(r.minInt);
  item->SetMaxInt(r.maxInt);
  item->SetMinFloat(r.minFloat);
  item->SetMaxFloat(r.maxFloat);
  item->GetQelWorkgroupSet()->SetWorkgroup({r.level1, 0, 0, 0, 0, 0, 0});
  return item;
}

TEST(LookupItems, Matches) {
  struct Case {
    const char* what;
    Rule rule;
    std::int32_t value, formula;
    float floatValue;
    std::int32_t matchId;
    std::int16_t level1;
    bool expected;
  };
  const Rule numbers{0, -1, 5, 10, 1.0f, 2.0f, 0};
  const Case cases[] = {
      {"lower bound", numbers, 5, 1, 0, -1, 0, true},
      {"upper bound", numbers, 10, 1, 0, -1, 0, true},
      {"below", numbers, 4, 1, 0, -1, 0, false},
      {"above", numbers, 11, 1, 0, -1, 0, false},
      {"formula 2 from the caller compares decimals", numbers, 99, 2, 1.5f, -1, 0, true},
      {"formula 4 outside the decimals", numbers, 7, 4, 2.5f, -1, 0, false},
      {"the item's formula wins", {1, -1, 5, 10, 1.0f, 2.0f, 0}, 7, 2, 9.0f, -1, 0, true},
      {"no identifier on the item", numbers, 7, 1, 0, 8, 0, true},
      {"identifier matches", {0, 7, 5, 10, 0, 0, 0}, 7, 1, 0, 7, 0, true},
      {"no identifier asked", {0, 7, 5, 10, 0, 0, 0}, 7, 1, 0, -1, 0, true},
      {"identifier differs", {0, 7, 5, 10, 0, 0, 0}, 7, 1, 0, 8, 0, false},
      {"workgroup differs", {0, -1, 5, 10, 0, 0, 3}, 7, 1, 0, -1, 4, false},
      {"workgroup level left open", {0, -1, 5, 10, 0, 0, 3}, 7, 1, 0, -1, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Item(c.rule)->Matches(c.value, c.formula, c.floatValue, c.matchId, {c.level1, 0, 0, 0, 0, 0, 0}),
              c.expected)
        << c.what;
  }
  // A cleared set counts as all zeros.
  auto cleared = Item(numbers);
  cleared->SetQelWorkgroupSet(nullptr);
  EXPECT_TRUE(cleared->Matches(6, 1, 0, -1, {9, 9, 9, 9, 9, 9, 9}));

  auto list = Make<IQelLookupItems>(GetQelLookupItemsObj);
  list->Add(Item({0, -1, 20, 30, 0, 0, 0}));
  list->Add(Item({0, 3, 5, 10, 0, 0, 0}));
  list->Add(Item({0, -1, 0, 10, 0, 0, 0}));
  EXPECT_EQ(list->IndexOfMatch(7, 1, 0, 3, {}), 1) << "the earliest match wins";
  EXPECT_EQ(list->IndexOfMatch(7, 1, 0, 4, {}), 2);
  EXPECT_EQ(list->IndexOfMatch(40, 1, 0, -1, {}), -1);
}

TEST(LookupItems, SortKeys) {
  struct Case {
    bool comma;
    Rule rule;
    const char* expectedTail;
  };
  const Case cases[] = {
      {false, {0, -1, 12, 0, 1.5f, 0, 0}, "999999999000000012" "0000001.50"},
      {false, {0, 4, -3, 0, 12345.6f, 0, 0}, "000000004-000000003" "01.235E+04"},
      {false, {0, 4, 0, 0, 9999.4f, 0, 0}, "000000004000000000" "0009999.00"},
      {true, {0, 4, 0, 0, 2.5f, 0, 0}, "000000004000000000" "0000002,50"},
  };
  for (const Case& c : cases) {
    ScopedLocale locale(c.comma ? testing::DayMonthYear() : testing::UsEnglish());
    std::string key;
    Item(c.rule)->GetSortKey(key);
    const std::string workgroup = "000000000000000000000000000000000000000000000000000000000000000";
    EXPECT_EQ(key, workgroup + c.expectedTail);
  }
  auto item = Item({0, -1, 0, 0, 0, 0, 3});
  std::string key;
  item->GetSortKey(key);
  EXPECT_EQ(key.substr(0, 18), "000000003000000000");
}

BagPtr StyleWorkgroup(std::uint32_t level1) {
  BagPtr bag = NewBag();
  bag->WriteDWORD("WG0", level1);
  bag->WriteDWORD("WG6", static_cast<std::uint32_t>(-2));
  return bag;
}

TEST(WorkgroupStyles, DefaultsWorkgroupsAndReloads) {
  std::shared_ptr<IQelWGStyle> loaded;
  CreateWGStyle(NewBag(), loaded);
  EXPECT_EQ(loaded->GetName(), "");
  EXPECT_EQ(loaded->GetEffDate(), 0);
  EXPECT_EQ(loaded->GetShiftEndingFrom(), 1380);
  std::shared_ptr<IQelWGStyles> styles;
  CreateNewWGStyles(styles);
  std::shared_ptr<IQelWGStyle> made;
  styles->AddNew(made);
  EXPECT_EQ(made->GetName(), "New Workgroup Style");
  EXPECT_EQ(made->GetEffDate(), EncodeDate(1980, 1, 1));

  const BagPtr bag = NewBag();
  bag->WriteDWORD("WGCount", 3);
  bag->WriteMultiValue("WGSet0", StyleWorkgroup(70000));
  bag->WriteMultiValue("WGSet2", StyleWorkgroup(5));
  loaded->PopulateFromMultiValue(bag);
  ASSERT_EQ(loaded->GetWorkgroupCount(), 2) << "an absent workgroup is not added";
  TWorkgroupLevels first{};
  loaded->GetWorkgroup(0, first);
  EXPECT_EQ(first, (TWorkgroupLevels{4464, 0, 0, 0, 0, 0, -2})) << "the low 16 bits of each code";
  const BagPtr stored = Stored(*loaded);
  EXPECT_EQ(testing::Dword(testing::Nested(stored, "WGSet0"), "WG6"), -2) << "codes are stored sign-extended";
  loaded->PopulateFromMultiValue(stored);
  EXPECT_EQ(loaded->GetWorkgroupCount(), 2) << "a reload replaces the workgroups";
  loaded->DeleteWorkgroup(2);
  EXPECT_EQ(loaded->GetWorkgroupCount(), 2);
  loaded->DeleteWorkgroup(0);
  loaded->GetWorkgroup(0, first);
  EXPECT_EQ(first[0], 5);

  const BagPtr list = NewBag();
  list->WriteDWORD("Count", 2);
  list->WriteMultiValue("WGStyle1", Stored(*made));
  styles->PopulateFromMultiValue(list);
  ASSERT_EQ(styles->GetCount(), 2) << "a reload replaces the styles";
  std::shared_ptr<IQelWGStyle> style;
  styles->GetItem(0, style);
  EXPECT_EQ(style->GetName(), "") << "a missing style has the loaded defaults";
  styles->GetItem(1, style);
  EXPECT_EQ(style->GetName(), "New Workgroup Style");
  styles->Delete(5);
  EXPECT_EQ(styles->GetCount(), 2);
}

TEST(DaylightSaving, PeriodOfTheDaysYear) {
  TTCDSColl table;
  table.Add(2014, DateToDayNumber(EncodeDate(2014, 3, 9)), DateToDayNumber(EncodeDate(2014, 11, 2)));
  table.Add(2014, DateToDayNumber(EncodeDate(2014, 1, 1)), DateToDayNumber(EncodeDate(2014, 12, 31)));
  const std::pair<TDateTime, bool> cases[] = {
      {EncodeDate(2014, 3, 9), true},
      {EncodeDate(2014, 3, 8) + 0.99, false},
      {EncodeDate(2014, 11, 1) + 0.5, true},
      {EncodeDate(2014, 11, 2), false},
      {EncodeDate(2015, 6, 1), false},
  };
  for (const auto& [when, expected] : cases) EXPECT_EQ(table.IsDaylightSavingTime(when), expected) << when;
  EXPECT_TRUE(table.IsDaylightSavingDay(DateToDayNumber(EncodeDate(2014, 7, 4))));
}

}  // namespace
}  // namespace korvane
