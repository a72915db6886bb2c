#include "engine/definitions/hours_minutes.h"
#include "engine/definitions/pay_lines_classes.h"
#include "engine/timecard/pay_line_intf.h"
#include "foundation/core/exception.h"
#include "system/config/list_search.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {

namespace {

TWorkgroupLevels WorkgroupOf(IQelTimeCardPayLine& line) {
  const auto set = line.GetWorkgroupSet();
  return set ? set->GetWorkgroup() : TWorkgroupLevels{};
}

// Adds the line's minutes and money to the first line that matches it, or
// appends a copy of it (through its bag, so later changes to the given line
// stay out of the list).
template <typename Match>
void MergeInto(TQelTimeCardPayLines& lines, const std::shared_ptr<IQelTimeCardPayLine>& line, Match&& match) {
  const auto target = config::FirstWhere<IQelTimeCardPayLine>(lines, match);
  if (target) {
    target->SetHours(target->GetHours() + line->GetHours());
    target->SetDollars(target->GetDollars() + line->GetDollars());
    return;
  }
  std::shared_ptr<IDataRegistryMultiValue> bag;
  line->AsMultiValue(bag);
  std::shared_ptr<IQelTimeCardPayLine> copy, added;
  GetQelTimeCardPayLineObj(copy, bag);
  lines.Add(copy, added);
}

void RequireTags(const std::shared_ptr<IQelTaggedContents>& tags, const char* operation) {
  if (!tags) RaiseFormat("TQelTimeCardPayLines.%s: no list of pay designations", operation);
}

// The numbers a pay line takes from a result line of the engine, its minutes aside.
void FillFromResult(IQelTimeCardPayLine& line, IQelPayLine& result) {
  line.SetPayDes(result.GetPayDes());
  line.SetHours(HoursToMinutes(result.GetHours()));
  line.SetDollars(result.GetDollars());
  line.SetRate(result.GetRate());
  TWorkgroupLevels workgroup{};
  result.GetWorkgroup(workgroup);
  line.GetWorkgroupSet()->SetWorkgroup(workgroup);
  line.SetDate(result.GetDate());
}

}  // namespace

// ---- pay-line list ----

std::int32_t TQelTimeCardPayLines::IndexOfPayDes(std::int32_t payDes) {
  return config::IndexWhere<IQelTimeCardPayLine>(*this,
                                                 [&](IQelTimeCardPayLine& line) { return line.GetPayDes() == payDes; });
}

void TQelTimeCardPayLines::FindPayDes(std::int32_t payDes, std::shared_ptr<IQelTimeCardPayLine>& line) {
  line = config::FirstWhere<IQelTimeCardPayLine>(*this,
                                                 [&](IQelTimeCardPayLine& item) { return item.GetPayDes() == payDes; });
}

void TQelTimeCardPayLines::MergeByPayDesRateWorkgroup(const std::shared_ptr<IQelTimeCardPayLine>& line) {
  const TWorkgroupLevels workgroup = WorkgroupOf(*line);
  MergeInto(*this, line, [&](IQelTimeCardPayLine& item) {
    return item.GetPayDes() == line->GetPayDes() && item.GetRate() == line->GetRate() &&
           WorkgroupsCompatible(WorkgroupOf(item), workgroup, WorkgroupLevelCount);
  });
}

void TQelTimeCardPayLines::MergeByPayDes(const std::shared_ptr<IQelTimeCardPayLine>& line) {
  MergeInto(*this, line, [&](IQelTimeCardPayLine& item) { return item.GetPayDes() == line->GetPayDes(); });
}

void TQelTimeCardPayLines::MergeByWorkgroup(const std::shared_ptr<IQelTimeCardPayLine>& line) {
  const TWorkgroupLevels workgroup = WorkgroupOf(*line);
  MergeInto(*this, line, [&](IQelTimeCardPayLine& item) {
    return WorkgroupsCompatible(WorkgroupOf(item), workgroup, WorkgroupLevelCount);
  });
}

std::int32_t TQelTimeCardPayLines::GetMinutesOfDopPayDesTags(const std::shared_ptr<IQelTaggedContents>& payDesTags,
                                                             std::int32_t dop) {
  RequireTags(payDesTags, "GetMinutesOfDopPayDesTags");
  std::int32_t minutes = 0;
  config::ForEach<IQelTimeCardPayLine>(*this, [&](IQelTimeCardPayLine& line) {
    if (line.GetDop() == dop && payDesTags->HasTag(line.GetPayDes())) minutes += line.GetHours();
  });
  return minutes;
}

double TQelTimeCardPayLines::GetDollarsOfDopPayDesTags(const std::shared_ptr<IQelTaggedContents>& payDesTags,
                                                       std::int32_t dop) {
  RequireTags(payDesTags, "GetDollarsOfDopPayDesTags");
  double dollars = 0;
  config::ForEach<IQelTimeCardPayLine>(*this, [&](IQelTimeCardPayLine& line) {
    if (line.GetDop() == dop && payDesTags->HasTag(line.GetPayDes())) dollars += line.GetDollars();
  });
  return dollars;
}

void TQelTimeCardPayLines::AddFromPayLine(const std::shared_ptr<IQelPayLine>& result,
                                          std::shared_ptr<IQelTimeCardPayLine>& line) {
  line = config::AppendNew<IQelTimeCardPayLine>(*this, "TimeCardPayLine",
                                                [&](IQelTimeCardPayLine& made) { FillFromResult(made, *result); });
}

void TQelTimeCardPayLines::AccumulatePayLine(const std::shared_ptr<IQelPayLine>& result,
                                             std::shared_ptr<IQelTimeCardPayLine>& line) {
  FindPayDes(result->GetPayDes(), line);
  if (!line) {
    AddFromPayLine(result, line);
    return;
  }
  line->SetHours(line->GetHours() + HoursToMinutes(result->GetHours()));
  line->SetDollars(line->GetDollars() + result->GetDollars());
}

// ---- pay-period information ----

// Three of its numbers are 16-bit: a stored 32-bit value is cut to 16 bits.
void TQelTimeCardPayPeriodInfo::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>&) {
  SetLC_PayPeriodLength(static_cast<std::int16_t>(GetLC_PayPeriodLength()));
  SetPayClassNum(static_cast<std::int16_t>(GetPayClassNum()));
  SetCompType(static_cast<std::int16_t>(GetCompType()));
}

void TQelTimeCardPayPeriodInfo::AfterStore(IDataRegistryMultiValue&) const {}

}  // namespace korvane
