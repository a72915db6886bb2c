// Pay lines: decimal hours to minutes, the three merges that build sums, the
// sums by day and pay designation, lines taken from the engine's results, and
// the 16-bit numbers of the pay-period facts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/definitions/hours_minutes.h"
#include "engine/definitions/pay_lines_intf.h"
#include "engine/timecard/pay_line_intf.h"
#include "settings/multi_value.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {
namespace {

using testing::Make;

TEST(HoursToMinutes, RoundsHundredthsOfAnHour) {
  struct Case {
    double hours;
    std::int32_t minutes;
  };
  const Case cases[] = {
      {7.5, 450},
      {0.01, 1},
      {0.33, 20},
      {8.25, 495},
      {0.02, 1},
      {0, 0},
      {0.005, 0},  // half a hundredth rounds to the even 0
      {0.025, 1},  // and to the even 2 hundredths (1.2 minutes)
      {-7.5, -450},
      {std::nan(""), 0},
      {1e300, std::numeric_limits<std::int32_t>::max()},
      {-1e300, std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(HoursToMinutes(c.hours), c.minutes) << c.hours;
}

// A result line of the engine, as the pay-line list reads it.
class ResultLine : public IQelPayLine {
 public:
  ResultLine(std::int32_t payDes, double hours, double dollars, double rate, TWorkgroupLevels workgroup)
      : payDes_(payDes), hours_(hours), dollars_(dollars), rate_(rate), workgroup_(workgroup) {}
  std::int32_t GetPayDes() override { return payDes_; }
  double GetHours() override { return hours_; }
  double GetDollars() override { return dollars_; }
  double GetRate() override { return rate_; }
  TDateTime GetDate() override { return 45000; }
  void GetWorkgroup(TWorkgroupLevels& workgroup) override { workgroup = workgroup_; }

 private:
  std::int32_t payDes_;
  double hours_, dollars_, rate_;
  TWorkgroupLevels workgroup_;
};

std::shared_ptr<IQelTimeCardPayLine> Line(std::int32_t payDes, std::int32_t minutes, double dollars, double rate = 0,
                                          TWorkgroupLevels workgroup = {}, std::int32_t dop = 0) {
  auto line = Make<IQelTimeCardPayLine>(GetQelTimeCardPayLineObj);
  line->SetPayDes(payDes);
  line->SetHours(minutes);
  line->SetDollars(dollars);
  line->SetRate(rate);
  line->SetDop(dop);
  line->GetWorkgroupSet()->SetWorkgroup(workgroup);
  return line;
}

std::shared_ptr<IQelTimeCardPayLines> ListOf(std::initializer_list<std::shared_ptr<IQelTimeCardPayLine>> lines) {
  auto list = Make<IQelTimeCardPayLines>(GetQelTimeCardPayLinesObj);
  for (const auto& line : lines) {
    std::shared_ptr<IQelTimeCardPayLine> added;
    list->Add(line, added);
  }
  return list;
}

TEST(TimeCardPayLines, MergesAddToTheFirstMatchOrAppendACopy) {
  struct Case {
    const char* name;
    void (IQelTimeCardPayLines::*merge)(const std::shared_ptr<IQelTimeCardPayLine>&);
    std::shared_ptr<IQelTimeCardPayLine> held, merged;
    bool adds;
  };
  const Case cases[] = {
      {"by pay designation", &IQelTimeCardPayLines::MergeByPayDes, Line(1, 120, 20), Line(1, 60, 10.5), true},
      {"another pay designation", &IQelTimeCardPayLines::MergeByPayDes, Line(1, 120, 20), Line(2, 60, 10.5), false},
      {"same rate and workgroup", &IQelTimeCardPayLines::MergeByPayDesRateWorkgroup, Line(1, 120, 20, 12.5, {1, 2}),
       Line(1, 60, 10.5, 12.5, {1, 0, 3}), true},
      {"a rate off by a hair", &IQelTimeCardPayLines::MergeByPayDesRateWorkgroup, Line(1, 120, 20, 12.5),
       Line(1, 60, 10.5, 12.50000001), false},
      {"another workgroup", &IQelTimeCardPayLines::MergeByPayDesRateWorkgroup, Line(1, 120, 20, 12.5, {1, 2}),
       Line(1, 60, 10.5, 12.5, {1, 3}), false},
      {"a level of 0 matches any", &IQelTimeCardPayLines::MergeByWorkgroup, Line(1, 120, 20, 0, {0, 4}),
       Line(9, 60, 10.5, 7, {5, 4}), true},
      {"by workgroup apart", &IQelTimeCardPayLines::MergeByWorkgroup, Line(1, 120, 20, 0, {2}),
       Line(1, 60, 10.5, 0, {5}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto list = ListOf({c.held});
    (list.get()->*c.merge)(c.merged);
    std::shared_ptr<IQelTimeCardPayLine> first;
    list->GetItem(0, first);
    if (c.adds) {
      EXPECT_EQ(list->GetCount(), 1);
      EXPECT_EQ(first->GetHours(), 180);
      EXPECT_DOUBLE_EQ(first->GetDollars(), 30.5);
      EXPECT_EQ(first->GetPayDes(), 1);  // the held line keeps its own values
    } else {
      ASSERT_EQ(list->GetCount(), 2);
      std::shared_ptr<IQelTimeCardPayLine> copy;
      list->GetItem(1, copy);
      EXPECT_NE(copy, c.merged);
      c.merged->SetHours(1);  // the copy does not follow the given line
      EXPECT_EQ(copy->GetHours(), 60);
      EXPECT_EQ(first->GetHours(), 120);
    }
  }
}

TEST(TimeCardPayLines, SumsTheLinesOfADayWhosePayDesignationIsTagged) {
  const auto list =
      ListOf({Line(1, 60, 1, 0, {}, 2), Line(2, 30, 2, 0, {}, 2), Line(3, 15, 4, 0, {}, 2), Line(1, 7, 8, 0, {}, 3)});
  auto tags = Make<IQelTaggedContents>(GetQelTaggedContentsObj);
  std::shared_ptr<IQelTaggedContent> tag;
  tags->AddTag(1, tag);
  tags->AddTag(3, tag);
  EXPECT_EQ(list->GetMinutesOfDopPayDesTags(tags, 2), 75);
  EXPECT_DOUBLE_EQ(list->GetDollarsOfDopPayDesTags(tags, 2), 5);
  EXPECT_EQ(list->GetMinutesOfDopPayDesTags(tags, 4), 0);
}

TEST(TimeCardPayLines, TakesResultLinesInMinutes) {
  const auto list = ListOf({});
  std::shared_ptr<IQelTimeCardPayLine> line;
  list->AddFromPayLine(std::make_shared<ResultLine>(4, 8.25, 100, 12.5, TWorkgroupLevels{1, 2, 3}), line);
  EXPECT_EQ(line->GetHours(), 495);
  EXPECT_EQ(line->GetPayDes(), 4);
  EXPECT_DOUBLE_EQ(line->GetRate(), 12.5);
  EXPECT_DOUBLE_EQ(line->GetDate(), 45000);
  EXPECT_EQ(line->GetWorkgroupSet()->GetWorkgroup(), (TWorkgroupLevels{1, 2, 3}));

  std::shared_ptr<IQelTimeCardPayLine> same;
  list->AccumulatePayLine(std::make_shared<ResultLine>(4, 0.5, 1, 99, TWorkgroupLevels{7}), same);
  EXPECT_EQ(same, line);
  EXPECT_EQ(line->GetHours(), 525);
  EXPECT_DOUBLE_EQ(line->GetDollars(), 101);
  EXPECT_DOUBLE_EQ(line->GetRate(), 12.5);
  list->AccumulatePayLine(std::make_shared<ResultLine>(5, 0.33, 1, 99, TWorkgroupLevels{7}), same);
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_EQ(same->GetHours(), 20);
}

TEST(TimeCardPayPeriodInfo, KeepsItsShortNumbersShort) {
  auto info = Make<IQelTimeCardPayPeriodInfo>(GetQelTimeCardPayPeriodInfoObj);
  info->SetPayClassNum(-1);
  info->SetLC_TimeCardSecure(true);
  info->SetLC_PayPeriodLength(14);
  info->SetUnsavedValue(9);
  auto bag = testing::Stored(*info);
  EXPECT_EQ(testing::Dword(bag, "PayClassNum"), -1);
  const auto loaded = Make<IQelTimeCardPayPeriodInfo>(GetQelTimeCardPayPeriodInfoObj, bag);
  EXPECT_EQ(loaded->GetPayClassNum(), -1);
  EXPECT_TRUE(loaded->GetLC_TimeCardSecure());
  EXPECT_EQ(loaded->GetUnsavedValue(), 0);
  bag->WriteDWORD("LC_PayPeriodLength", 65550);
  bag->WriteDWORD("CompType", 0x18000);
  const auto cut = Make<IQelTimeCardPayPeriodInfo>(GetQelTimeCardPayPeriodInfoObj, bag);
  EXPECT_EQ(cut->GetLC_PayPeriodLength(), 14);
  EXPECT_EQ(cut->GetCompType(), -32768);
  EXPECT_EQ(cut->GetPayClassNum(), -1);
}

}  // namespace
}  // namespace korvane
