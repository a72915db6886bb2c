// Level lines of a shift: splitting, worked time, zones, distributions and
// the operation log.
#include <gtest/gtest.h>

#include "engine/definitions/items_intf.h"
#include "engine/definitions/operations.h"
#include "engine/definitions/shift_levels_intf.h"
#include "foundation/core/exception.h"
#include "foundation/core/trace.h"
#include "engine/definitions/tests/test_times.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {
namespace {

using testing::At;

struct Span {
  double in, out;
  std::int32_t hours;
  bool worked;
};

class ShiftLevels : public ::testing::Test {
 protected:
  // One worked line 08:00-16:00 at absolute minutes 480..960, pay designation 1.
  void SetUp() override {
    GetQelTimeCardShiftLevelsObj(levels, nullptr);
    std::shared_ptr<IQelTimeCardShiftLevel> line;
    GetQelTimeCardShiftLevelObj(line, nullptr);
    line->SetInTrans(At(8));
    line->SetOutTrans(At(16));
    line->ComputeHours();
    line->SetAbsBegin(480);
    line->SetAbsEnd(960);
    line->SetPayDes(1);
    line->SetWorked(true);
    line->SetCoreRate(10);
    line->AddOperation(0, "");
    std::shared_ptr<IQelTimeCardShiftLevel> added;
    levels->Add(line, added);
  }

  std::shared_ptr<IQelTimeCardShiftLevel> LineAt(std::int32_t i) {
    std::shared_ptr<IQelTimeCardShiftLevel> line;
    levels->GetItem(i, line);
    return line;
  }

  void ExpectSpans(const std::vector<Span>& spans) {
    ASSERT_EQ(levels->GetCount(), static_cast<std::int32_t>(spans.size()));
    for (std::size_t i = 0; i < spans.size(); ++i) {
      SCOPED_TRACE(i);
      const auto line = LineAt(static_cast<std::int32_t>(i));
      EXPECT_NEAR(line->GetInTrans(), spans[i].in, 1e-9);
      EXPECT_NEAR(line->GetOutTrans(), spans[i].out, 1e-9);
      EXPECT_EQ(line->GetHours(), spans[i].hours);
      EXPECT_EQ(line->GetWorked(), spans[i].worked);
      EXPECT_EQ(line->GetAbsEnd() - line->GetAbsBegin(), line->GetHours());
    }
  }

  std::string Log(std::int32_t i) {
    std::string text;
    LineAt(i)->GetOperationsText(text);
    return text;
  }

  std::int32_t ZoneTagCount(std::int32_t i) { return LineAt(i)->GetZoneTags()->GetCount(); }

  std::shared_ptr<IQelTimeCardShiftLevels> levels;
};

TEST_F(ShiftLevels, SplitKeepsEverythingAndAbsoluteMinutesConsistent) {
  levels->SplitLineFromHereDownAt(0, At(12));
  ExpectSpans({{At(8), At(12), 240, true}, {At(12), At(16), 240, true}});
  EXPECT_EQ(LineAt(0)->GetAbsBegin(), 480);
  EXPECT_EQ(LineAt(1)->GetAbsEnd(), 960);
  EXPECT_EQ(Log(0), "Init");
  EXPECT_EQ(Log(1), "Init");
  EXPECT_NE(LineAt(0)->GetWorkgroupSet(), LineAt(1)->GetWorkgroupSet()) << "each part has its own workgroup set";
}

TEST_F(ShiftLevels, SplitOutsideTheLineOrAtABadIndexRaisesAndChangesNothing) {
  for (const double moment : {At(7), At(8), At(16), At(17)}) {
    try {
      levels->SplitLineFromHereDownAt(0, moment);
      ADD_FAILURE() << "no error at " << moment;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()).rfind("SplitLineFromHereDownAt [", 0), 0u) << e.what();
    }
  }
  EXPECT_THROW(levels->SplitLineFromHereDownAt(1, At(12)), Exception);
  EXPECT_THROW(levels->SplitLineFromHereDownAt(-1, At(12)), Exception);
  ExpectSpans({{At(8), At(16), 480, true}});
}

TEST_F(ShiftLevels, ClassifiesMomentsAndIntervals) {
  const auto line = LineAt(0);
  struct TimeCase {
    double moment;
    std::int32_t code;
  } const times[] = {{At(7, 59), 0}, {At(8, 0, 30), 1}, {At(8, 1), 2}, {At(16), 3}, {At(17), 3}};
  for (const auto& c : times) EXPECT_EQ(line->ClassifyTime(c.moment), c.code) << c.moment;
  struct IntervalCase {
    double start, end;
    std::int32_t code;
  } const intervals[] = {
      {At(6), At(8), 0},          {At(16), At(18), 6},       {At(8), At(16), 5},
      {At(8, 0, 20), At(16, 0, 10), 3}, {At(10), At(12), 2}, {At(7), At(12), 1},
      {At(14), At(18), 4},
  };
  for (const auto& c : intervals) EXPECT_EQ(line->ClassifyInterval(c.start, c.end), c.code) << c.start;
  line->SetInTrans(At(8, 0, 50));
  line->SetOutTrans(At(8, 1, 10));
  line->ComputeHours();
  EXPECT_EQ(line->GetHours(), 1);
}

TEST_F(ShiftLevels, RemoveWorkedFromEndLogsTheDebit) {
  levels->RemoveWorkedFromEnd(30, 9, "");
  ExpectSpans({{At(8), At(15, 30), 450, true}, {At(15, 30), At(16), 30, false}});
  EXPECT_EQ(Log(0), "Init");
  EXPECT_EQ(Log(1), "Init, SupEdit DebitWorked Time");
  EXPECT_EQ(levels->GetWorkedMinutes(), 450);
  EXPECT_EQ(levels->GetNonWorkedMinutes(), 30);
}

TEST_F(ShiftLevels, SetWorkedFromHereForSplitsTheLastLineReached) {
  levels->SplitLineFromHereDownAt(0, At(9));
  levels->SetWorkedFromHereFor(0, false, 90);
  ExpectSpans({{At(8), At(9), 60, false}, {At(9), At(9, 30), 30, false}, {At(9, 30), At(16), 390, true}});
}

TEST_F(ShiftLevels, ApplyAtAMomentChangesFromThereDownAndLogsOnce) {
  std::shared_ptr<IQelWorkgroupSet> set;
  GetQelWorkgroupSetObj(set, nullptr);
  set->SetWorkgroup(TWorkgroupLevels{5, 0, 0, 0, 0, 0, 0});
  levels->ApplyWorkgroupAt(set, 3, At(12), "to 5");
  levels->ApplyPayDesAt(7, 4, At(14), "");
  levels->ApplyPayDesAt(9, 4, At(17), "");  // after the shift: nothing
  ExpectSpans({{At(8), At(12), 240, true}, {At(12), At(14), 120, true}, {At(14), At(16), 120, true}});
  EXPECT_EQ(LineAt(0)->GetWorkgroupSet()->GetWorkgroup()[0], 0);
  EXPECT_EQ(LineAt(2)->GetWorkgroupSet()->GetWorkgroup()[0], 5);
  EXPECT_EQ(Log(1), "Init, Sup Edit WG Transfer (to 5)");
  EXPECT_EQ(Log(2), "Init, Sup Edit WG Transfer (to 5), Sup Edit Pay Des Transfer");
  EXPECT_EQ(LineAt(2)->GetPayDes(), 7);
  EXPECT_EQ(levels->GetWorkedMinutesForWorkgroup(TWorkgroupLevels{5, 0, 0, 0, 0, 0, 0}), 480)
      << "a level of 0 matches any code";
  EXPECT_EQ(levels->GetWorkedMinutesNotForWorkgroup(TWorkgroupLevels{6, 0, 0, 0, 0, 0, 0}), 240);
  EXPECT_EQ(levels->ExchangePayDes(0, 2, 12, ""), 480);
  EXPECT_EQ(levels->GetWorkedMinutesOfPayDes(2), 480);
}

TEST_F(ShiftLevels, RegisterZoneTagsTheLinesInsideOnce) {
  std::shared_ptr<IInterface> reference;
  levels->RegisterZone(1, "{Z1}", At(10), At(12), 22, "", reference);
  ExpectSpans({{At(8), At(10), 120, true}, {At(10), At(12), 120, true}, {At(12), At(16), 240, true}});
  EXPECT_EQ(ZoneTagCount(0), 0);
  EXPECT_EQ(ZoneTagCount(1), 1);
  EXPECT_EQ(ZoneTagCount(2), 0);
  EXPECT_EQ(Log(1), "Init, Premium Establishing Zones");
  levels->RegisterZone(2, "{Z2}", At(14), At(18), 22, "", reference);
  ExpectSpans({{At(8), At(10), 120, true},
               {At(10), At(12), 120, true},
               {At(12), At(14), 120, true},
               {At(14), At(16), 120, true}});
  EXPECT_EQ(ZoneTagCount(3), 1);
  EXPECT_EQ(levels->GetWorkedMinutesInZone("{Z2}"), 120);
  EXPECT_EQ(levels->GetWorkedMinutesOutsideZone("{Z1}"), 360);
  EXPECT_TRUE(levels->HasZone("{Z1}"));
  EXPECT_FALSE(levels->HasZone("{z1}"));
  EXPECT_EQ(reference, nullptr);
}

TEST_F(ShiftLevels, RegisterZoneReachesEveryLineOfAHeavilySplitShift) {
  for (int m = 1; m < 120; ++m) levels->SplitLineFromHereDownAt(m - 1, At(8, 0) + m * 2.0 / 1440);
  ASSERT_EQ(levels->GetCount(), 120);
  std::shared_ptr<IInterface> reference;
  TraceCapture trace;
  levels->RegisterZone(4, "{Z}", At(7), At(17), 22, "", reference);
  for (std::int32_t i = 0; i < levels->GetCount(); ++i) EXPECT_EQ(ZoneTagCount(i), 1) << i;
  ASSERT_EQ(trace.Lines().size(), 1u);
  EXPECT_NE(trace.Lines()[0].find("TQelTimeCardShiftLevels.RegisterZone 03-02 07:00 to 03-02 17:00 Op:22"),
            std::string::npos);
}

TEST_F(ShiftLevels, DistributeCutsAtTheThresholdAndHandsOutTheRest) {
  std::shared_ptr<IQelTimeCardShiftDistribution> d;
  GetQelTimeCardShiftDistributionObj(d, nullptr);
  const auto range = d->GetGenRange();
  range->SetValFrom(120);
  range->SetValTo(180);
  range->SetPayDes(5);
  range->SetMultiplier(1.5);
  std::shared_ptr<IQelTaggedContent> tag;
  range->GetContributes()->AddTagDate(1, 0, tag);
  d->SetOperation(30);
  d->SetZoneTag(8);
  d->Reset();
  levels->Distribute(d);
  ExpectSpans({{At(8), At(10), 120, true}, {At(10), At(11), 60, true}, {At(11), At(16), 300, true}});
  EXPECT_EQ(LineAt(0)->GetPayDes(), 1);
  EXPECT_EQ(LineAt(1)->GetPayDes(), 5);
  EXPECT_DOUBLE_EQ(LineAt(1)->GetRate(), 15);
  EXPECT_EQ(LineAt(2)->GetPayDes(), 1);
  EXPECT_EQ(Log(1), "Init, Weekly Overtime");
  EXPECT_TRUE(LineAt(1)->GetZoneTags()->HasContent(range->GetGUID()));
  EXPECT_EQ(d->GetDistributionRemaining(), 0);
  EXPECT_EQ(d->GetDistributedAmount(), 60);
}

TEST_F(ShiftLevels, AppendsLinesAfterTheLast) {
  levels->AppendWorkedLine(60, 10, "fill");
  std::shared_ptr<IQelTimeCardShiftLevel> extra;
  GetQelTimeCardShiftLevelObj(extra, nullptr);
  extra->SetHours(30);
  levels->AppendAfterLast(extra);
  ExpectSpans({{At(8), At(16), 480, true}, {At(16), At(17), 60, true}, {At(17), At(17, 30), 30, false}});
  EXPECT_EQ(LineAt(2)->GetAbsBegin(), 1020);
  EXPECT_EQ(Log(1), "Init, SupEdit Autofil Worked Time (fill)");
  levels->SetCount(0);
  std::shared_ptr<IQelTimeCardShiftLevel> none;
  levels->AppendNewLine(60, 10, "", none);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(levels->GetCount(), 0);
  EXPECT_EQ(levels->GetFirstInTrans(), 0);
}

TEST(OperationCodes, TextsAndTheLogLine) {
  EXPECT_EQ(definitions::OperationCodeText(41), "Auto Deduct Lunch NWrk");
  EXPECT_EQ(definitions::OperationCodeText(42), "?42");
  EXPECT_EQ(definitions::OperationCodeText(-3), "?-3");
  std::shared_ptr<IQelTaggedContents> log;
  GetQelTaggedContentsObj(log, nullptr);
  EXPECT_EQ(definitions::OperationsText(*log), "");
  definitions::LogOperation(*log, 0, "");
  definitions::LogOperation(*log, 3, "T");
  definitions::LogOperation(*log, 99, "");
  EXPECT_EQ(definitions::OperationsText(*log), "Init, Sup Edit WG Transfer (T), ?99");
}

}  // namespace
}  // namespace korvane
