#include "engine/definitions/spans_classes.h"

#include <cmath>

#include "foundation/core/exception.h"
#include "foundation/time/date_helpers.h"
#include "foundation/time/datetime.h"
#include "system/config/list_search.h"
#include "system/config/tagged_contents_intf.h"

namespace korvane {

namespace {

constexpr double kMinute = 1.0 / 1440;


// The offset of a span's start from its nominal first day: the time of day
// of startMinutes, a day earlier from noon on (a span that starts at 22:00
// begins on the evening before its first day).
double StartOffset(std::int32_t startMinutes) {
  const double offset = MinutesToDateTime(startMinutes);
  return startMinutes >= 720 ? offset - 1 : offset;
}

// A new list of the items for which match holds; the items are shared, not copied.
template <typename Item, typename List, typename Match>
void SelectInto(List& list, const char* listClass, std::shared_ptr<List>& selected, Match&& match) {
  selected = config::CreateAs<List>(listClass, nullptr);
  const std::int32_t count = list.GetCount();
  for (std::int32_t i = 0; i < count; ++i) {
    std::shared_ptr<Item> item, added;
    list.GetItem(i, item);
    if (item && match(*item)) selected->Add(item, added);
  }
}

// Adds a span at each start from first up to last, step days apart, to the
// list (through add) and to the new list built.
template <typename Item, typename List, typename Add>
void BuildSpans(const char* listClass, double first, double last, double step, std::int32_t startMinutes,
                std::string_view ruleGuid, std::shared_ptr<List>& built, Add&& add) {
  built = config::CreateAs<List>(listClass, nullptr);
  const double offset = StartOffset(startMinutes);
  for (double start = first; start <= last; start += step) {
    std::shared_ptr<Item> span = add(start + offset), added;
    span->SetRuleGUID(ruleGuid);
    built->Add(span, added);
  }
}

}  // namespace

// ---- weeks ----

void TQelTimeCardWeek::AddDisabledRules(const std::shared_ptr<IQelTaggedContents>& rules) {
  const auto disabled = GetDisabledRules();
  if (!disabled) RaiseFormat("TQelTimeCardWeek.AddDisabledRules: the week holds no list of disabled rules");
  if (!rules) return;
  config::ForEach<IQelTaggedContent>(*rules, [&](IQelTaggedContent& rule) {
    std::shared_ptr<IQelTaggedContent> added;
    disabled->AddContentTag(rule.GetContent(), 0, added);
  });
}

void TQelTimeCardWeeks::AddNewWeek(std::int32_t category, double startDate, std::shared_ptr<IQelTimeCardWeek>& week) {
  week = config::AppendNew<IQelTimeCardWeek>(*this, "TimeCardWeek", [&](IQelTimeCardWeek& made) {
    made.SetWeekStarts(startDate);
    made.SetWeekEnds(startDate + 7 - kMinute);
    made.SetCaption("");
    made.SetCategory(category);
  });
}

// The first week starts on the last week-start day on or before fromDate, at
// its time of day. A week-start day outside 0..6 (Sunday..Saturday) is taken
// modulo 7, a negative one too.
void TQelTimeCardWeeks::BuildWeeks(std::int32_t category, std::string_view ruleGuid, std::int32_t weekStartDay,
                                   std::int32_t startMinutes, double fromDate, double toDate,
                                   std::shared_ptr<IQelTimeCardWeeks>& weeks) {
  const int startDay = ((weekStartDay % 7) + 7) % 7;
  const int weekday = DayOfWeek(fromDate) - 1;
  const double first = fromDate - ((weekday - startDay + 7) % 7);
  BuildSpans<IQelTimeCardWeek>("TimeCardWeeks", first, toDate, 7, startMinutes, ruleGuid, weeks, [&](double start) {
    std::shared_ptr<IQelTimeCardWeek> week;
    AddNewWeek(category, start, week);
    return week;
  });
}

void TQelTimeCardWeeks::GetWeeksOfCategory(std::int32_t category, std::shared_ptr<IQelTimeCardWeeks>& weeks) {
  SelectInto<IQelTimeCardWeek>(*static_cast<IQelTimeCardWeeks*>(this), "TimeCardWeeks", weeks,
                               [&](IQelTimeCardWeek& week) { return week.GetCategory() == category; });
}

void TQelTimeCardWeeks::FindWeekByDop(std::int32_t dop, std::shared_ptr<IQelTimeCardWeek>& week) {
  week = config::FirstWhere<IQelTimeCardWeek>(
      *this, [&](IQelTimeCardWeek& item) { return item.GetDopFrom() <= dop && dop <= item.GetDopTo(); });
}

void TQelTimeCardWeeks::FindWeekOfDate(double date, std::shared_ptr<IQelTimeCardWeek>& week) {
  const double day = DateOf(date);
  week = config::FirstWhere<IQelTimeCardWeek>(*this, [&](IQelTimeCardWeek& item) {
    return DateOf(item.GetWeekStarts()) <= day && day <= DateOf(item.GetWeekEnds());
  });
}

void TQelTimeCardWeeks::GetWeeksOfRule(std::string_view ruleGuid, std::shared_ptr<IQelTimeCardWeeks>& weeks) {
  SelectInto<IQelTimeCardWeek>(*static_cast<IQelTimeCardWeeks*>(this), "TimeCardWeeks", weeks,
                               [&](IQelTimeCardWeek& week) { return week.GetRuleGUID() == ruleGuid; });
}

bool TQelTimeCardWeeks::HasRule(std::string_view ruleGuid) {
  return config::IndexWhere<IQelTimeCardWeek>(
             *this, [&](IQelTimeCardWeek& week) { return week.GetRuleGUID() == ruleGuid; }) >= 0;
}

// ---- biweeks ----

void TQelTimeCardBiweeks::AddNewBiweek(std::int32_t category, double startDate,
                                       std::shared_ptr<IQelTimeCardBiweek>& biweek) {
  biweek = config::AppendNew<IQelTimeCardBiweek>(*this, "TimeCardBiweek", [&](IQelTimeCardBiweek& made) {
    made.SetBiweekStarts(startDate);
    made.SetBiweekEnds(startDate + 14 - kMinute);
    made.SetCaption("");
    made.SetCategory(category);
  });
}

// The first biweek starts on the last date of the anchor's 14-day sequence on
// or before fromDate, found by division, so an anchor however far away costs
// no walk.
void TQelTimeCardBiweeks::BuildBiweeks(std::int32_t category, std::string_view ruleGuid, double anchorDate,
                                       std::int32_t startMinutes, double fromDate, double toDate,
                                       std::shared_ptr<IQelTimeCardBiweeks>& biweeks) {
  double first = anchorDate + std::floor((fromDate - anchorDate) / 14) * 14;
  // The division may land one step off by rounding; settle on the boundary.
  if (first + 14 <= fromDate) first += 14;
  if (first > fromDate) first -= 14;
  BuildSpans<IQelTimeCardBiweek>("TimeCardBiweeks", first, toDate, 14, startMinutes, ruleGuid, biweeks,
                                 [&](double start) {
                                   std::shared_ptr<IQelTimeCardBiweek> biweek;
                                   AddNewBiweek(category, start, biweek);
                                   return biweek;
                                 });
}

void TQelTimeCardBiweeks::GetBiweeksOfCategory(std::int32_t category, std::shared_ptr<IQelTimeCardBiweeks>& biweeks) {
  SelectInto<IQelTimeCardBiweek>(*static_cast<IQelTimeCardBiweeks*>(this), "TimeCardBiweeks", biweeks,
                                 [&](IQelTimeCardBiweek& biweek) { return biweek.GetCategory() == category; });
}

void TQelTimeCardBiweeks::FindBiweekByDop(std::int32_t dop, std::shared_ptr<IQelTimeCardBiweek>& biweek) {
  biweek = config::FirstWhere<IQelTimeCardBiweek>(
      *this, [&](IQelTimeCardBiweek& item) { return item.GetDopFrom() <= dop && dop <= item.GetDopTo(); });
}

void TQelTimeCardBiweeks::FindBiweekOfDate(double date, std::shared_ptr<IQelTimeCardBiweek>& biweek) {
  const double day = DateOf(date);
  biweek = config::FirstWhere<IQelTimeCardBiweek>(*this, [&](IQelTimeCardBiweek& item) {
    return DateOf(item.GetBiweekStarts()) <= day && day <= DateOf(item.GetBiweekEnds());
  });
}

void TQelTimeCardBiweeks::GetBiweeksOfRule(std::string_view ruleGuid, std::shared_ptr<IQelTimeCardBiweeks>& biweeks) {
  SelectInto<IQelTimeCardBiweek>(*static_cast<IQelTimeCardBiweeks*>(this), "TimeCardBiweeks", biweeks,
                                 [&](IQelTimeCardBiweek& biweek) { return biweek.GetRuleGUID() == ruleGuid; });
}

bool TQelTimeCardBiweeks::HasRule(std::string_view ruleGuid) {
  return config::IndexWhere<IQelTimeCardBiweek>(
             *this, [&](IQelTimeCardBiweek& biweek) { return biweek.GetRuleGUID() == ruleGuid; }) >= 0;
}

// ---- periods ----

void TQelTimeCardPeriods::AddNewPeriod(std::int32_t periodSel, double periodBegin, double periodEnd,
                                       std::shared_ptr<IQelTimeCardPeriod>& period) {
  period = config::AppendNew<IQelTimeCardPeriod>(*this, "TimeCardPeriod", [&](IQelTimeCardPeriod& made) {
    made.SetPeriodBegin(periodBegin);
    made.SetPeriodEnd(periodEnd);
    made.SetPeriodSel(periodSel);
    made.SetCaption("");
  });
}

void TQelTimeCardPeriods::FindPeriodBySel(std::int32_t periodSel, std::shared_ptr<IQelTimeCardPeriod>& period) {
  period = config::FirstWhere<IQelTimeCardPeriod>(
      *this, [&](IQelTimeCardPeriod& item) { return item.GetPeriodSel() == periodSel; });
}

}  // namespace korvane
