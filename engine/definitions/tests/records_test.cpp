// Small records of the parameters and of a calculated shift: look-ups,
// creators, banks, GUID identities and style matches.
#include <gtest/gtest.h>

#include "engine/definitions/items_intf.h"
#include "engine/definitions/shift_events_intf.h"
#include "engine/definitions/tests/test_times.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {
namespace {

using testing::At;

TEST(ParameterItems, CrossReferencesDesignationsAndZones) {
  std::shared_ptr<IQelGenCRefs> refs;
  GetQelGenCRefsObj(refs, nullptr);
  for (const auto& [a, b, to] : {std::array{1, 5, 10}, std::array{3, 8, 20}, std::array{9, 2, 30}}) {
    std::shared_ptr<IQelGenCRef> ref, added;
    GetQelGenCRefObj(ref, nullptr);
    ref->SetCRef1A(a);
    ref->SetCRef1B(b);
    ref->SetCRef2A(to);
    refs->Add(ref, added);
  }
  struct Case {
    std::int32_t value, expected;
  } const cases[] = {{4, 10}, {7, 20}, {9, -1}, {1, 10}, {8, 20}};
  for (const auto& c : cases) EXPECT_EQ(refs->LookupCRef(c.value, -1), c.expected) << c.value;

  std::shared_ptr<IQelPayDesignationProps> props;
  GetQelPayDesignationPropsObj(props, nullptr);
  std::shared_ptr<IQelPayDesignationProp> prop, added;
  props->CreateItem(nullptr, prop);
  prop->SetPayDesID(3);
  prop->SetCaption("Overtime");
  props->Add(prop, added);
  std::string text;
  props->GetCaptionOf(3, text);
  EXPECT_EQ(text, "Overtime");
  props->GetAbbOf(7, text);
  EXPECT_EQ(text, "?7");
  EXPECT_EQ(props->IndexOfPayDes(3), 0);

  std::shared_ptr<IQelPrmCatZones> zones, ofDay;
  GetQelPrmCatZonesObj(zones, nullptr);
  zones->GetZonesOfDow(2, ofDay);
  ASSERT_NE(ofDay, nullptr);
  EXPECT_EQ(ofDay->GetCount(), 0);
}

TEST(ParameterItems, RangeIdentityAndMultiplier) {
  std::shared_ptr<IQelGenRange> first, second, again;
  GetQelGenRangeObj(first, nullptr);
  GetQelGenRangeObj(second, nullptr);
  EXPECT_EQ(first->GetGUID().size(), 38u);
  EXPECT_NE(first->GetGUID(), second->GetGUID());
  std::shared_ptr<IDataRegistryMultiValue> bag;
  first->AsMultiValue(bag);
  GetQelGenRangeObj(again, bag);
  EXPECT_EQ(again->GetGUID(), first->GetGUID());
  again->SetMultiplier(1.5);
  EXPECT_DOUBLE_EQ(again->ApplyMultiplier(10), 15);
}

TEST(ShiftRecords, BreaksMeasureBankAndSort) {
  std::shared_ptr<IQelTimeCardBreakEvents> breaks;
  GetQelTimeCardBreakEventsObj(breaks, nullptr);
  std::shared_ptr<IQelTimeCardBreakEvent> item;
  breaks->AddNewBreak(At(12, 0, 30), At(12, 15, 10), item);
  EXPECT_EQ(item->GetDiffMins(), 15);
  EXPECT_EQ(item->GetHours(), 15);
  EXPECT_EQ(item->GetExpectedSize(), 15);
  breaks->AddNewBreak(At(15), At(14, 30), item);  // in before out: still positive
  EXPECT_EQ(item->GetHours(), 30);
  breaks->AddNewBreak(At(16), At(16, 30), item);
  breaks->MarkLongestBreak(4);
  breaks->GetItem(1, item);
  EXPECT_EQ(item->GetAssumeToBe(), 4) << "ties keep the earlier break";
  EXPECT_EQ(breaks->CountAssumedAs(4), 1);
  breaks->SortByHoursDescending();
  std::vector<std::int32_t> hours;
  for (std::int32_t i = 0; i < breaks->GetCount(); ++i) {
    breaks->GetItem(i, item);
    hours.push_back(item->GetHours());
  }
  EXPECT_EQ(hours, (std::vector<std::int32_t>{30, 30, 15}));
  EXPECT_EQ(breaks->GetTotalHours(), 75);
  breaks->AddToBank(20);
  EXPECT_EQ(breaks->UseBank(30), 10);
  EXPECT_EQ(breaks->GetBankAvail(), 0);
  breaks->AddToBank(20);
  EXPECT_EQ(breaks->UseBank(20), 0);
  std::shared_ptr<IDataRegistryMultiValue> bag;
  breaks->SetAutoCount(2);
  breaks->AsMultiValue(bag);
  std::shared_ptr<IQelTimeCardBreakEvents> loaded;
  GetQelTimeCardBreakEventsObj(loaded, bag);
  EXPECT_EQ(loaded->GetAutoCount(), 2);
  EXPECT_EQ(loaded->GetCount(), 3);
}

TEST(ShiftRecords, CreatorsPlaceTimeAndLogOperations) {
  std::shared_ptr<IQelTimeCardNWrkEvents> nwrk;
  GetQelTimeCardNWrkEventsObj(nwrk, nullptr);
  std::shared_ptr<IQelTimeCardNWrkEvent> event;
  nwrk->AddNewNWrkEvent(3, 30, At(12), 37, "paid", event);
  EXPECT_DOUBLE_EQ(event->GetTimePosIn(), At(12, 30));
  std::string text;
  event->GetOperationsText(text);
  EXPECT_EQ(text, "Lunch NWrk (paid)");

  std::shared_ptr<IQelTimeCardZoneEvents> zones;
  GetQelTimeCardZoneEventsObj(zones, nullptr);
  std::shared_ptr<IQelTimeCardZoneEvent> zone;
  zones->AddNewZoneEvent(1, "{OWNER}", At(22), At(6, 30) + 1, 29, "", zone);
  EXPECT_EQ(zone->GetHours(), 510);
  EXPECT_EQ(zones->IndexOfGUID(zone->GetGUID()), 0);
  std::string lower = zone->GetGUID();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(zones->IndexOfGUID(lower), -1);
  EXPECT_EQ(zones->IndexOfOwnerGUID("{OWNER}"), 0);

  std::shared_ptr<IQelTimeCardNWrkPayments> payments;
  GetQelTimeCardNWrkPaymentsObj(payments, nullptr);
  std::shared_ptr<IQelTimeCardNWrkPayment> payment;
  payments->AddNewDatedPayment(4, 9, testing::kTestDay, 60, 12.5, 0, TWorkgroupLevels{1, 2, 0, 0, 0, 0, 0}, 16, "", payment);
  EXPECT_EQ(payment->GetWorkgroupSet()->GetWorkgroup()[1], 2);
  EXPECT_EQ(payment->GetDop(), 4);

  std::shared_ptr<IQelTimeCardPDXferEvent> xfer;
  GetQelTimeCardPDXferEventObj(xfer, nullptr);
  EXPECT_EQ(xfer->GetPayDes(), 1);

  std::shared_ptr<IQelTimeCardCalcAreas> areas, ofTag;
  GetQelTimeCardCalcAreasObj(areas, nullptr);
  std::shared_ptr<IQelTimeCardCalcArea> area;
  areas->AddNewCalcArea(5, "{O}", At(8), At(9), 22, "", area);
  EXPECT_EQ(area->GetHours(), 0);
  areas->GetAreasOfZoneTag(6, ofTag);
  EXPECT_EQ(ofTag->GetCount(), 0);
  areas->GetAreasOfZoneTag(5, ofTag);
  EXPECT_EQ(ofTag->GetCount(), 1);
}

TEST(ShiftRecords, StylesMatchTaggedStyleLists) {
  std::shared_ptr<IQelTimeCardShiftStyles> styles;
  GetQelTimeCardShiftStylesObj(styles, nullptr);
  std::shared_ptr<IQelTimeCardShiftStyle> style;
  styles->AddNewStyle(5, 2, "{O}", 3, style);
  std::shared_ptr<IQelTaggedContents> wanted;
  GetQelTaggedContentsObj(wanted, nullptr);
  EXPECT_TRUE(styles->MatchesAll(wanted));
  EXPECT_FALSE(styles->MatchesAny(wanted));
  std::shared_ptr<IQelTaggedContent> entry;
  wanted->AddTagDate(5, 2.75, entry);
  EXPECT_TRUE(styles->MatchesAll(wanted));
  EXPECT_TRUE(styles->MatchesAny(wanted));
  wanted->AddTagDate(6, 0, entry);
  EXPECT_FALSE(styles->MatchesAll(wanted));
  EXPECT_TRUE(styles->MatchesAny(wanted));
  EXPECT_TRUE(styles->HasLegacyIDItem(3, 2));
  EXPECT_FALSE(styles->HasLegacyIDItem(3, 0));
}

}  // namespace
}  // namespace korvane
