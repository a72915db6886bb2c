#include <cmath>

#include "engine/definitions/spans_classes.h"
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

// What the week and biweek lists share, by item type: the list's and the
// item's class words, the span's length and its start and end.
template <typename Item>
struct SpanKind;

template <>
struct SpanKind<IQelTimeCardWeek> {
  using List = IQelTimeCardWeeks;
  static constexpr const char* kList = "TimeCardWeeks";
  static constexpr const char* kItem = "TimeCardWeek";
  static constexpr double kDays = 7;
  static double Starts(IQelTimeCardWeek& week) { return week.GetWeekStarts(); }
  static double Ends(IQelTimeCardWeek& week) { return week.GetWeekEnds(); }
  static void SetSpan(IQelTimeCardWeek& week, double start) {
    week.SetWeekStarts(start);
    week.SetWeekEnds(start + kDays - kMinute);
  }
};

template <>
struct SpanKind<IQelTimeCardBiweek> {
  using List = IQelTimeCardBiweeks;
  static constexpr const char* kList = "TimeCardBiweeks";
  static constexpr const char* kItem = "TimeCardBiweek";
  static constexpr double kDays = 14;
  static double Starts(IQelTimeCardBiweek& biweek) { return biweek.GetBiweekStarts(); }
  static double Ends(IQelTimeCardBiweek& biweek) { return biweek.GetBiweekEnds(); }
  static void SetSpan(IQelTimeCardBiweek& biweek, double start) {
    biweek.SetBiweekStarts(start);
    biweek.SetBiweekEnds(start + kDays - kMinute);
  }
};

// A new span of the category, a span's length from the start, appended.
template <typename Item, typename List>
std::shared_ptr<Item> AddNewSpan(List& list, std::int32_t category, double start) {
  return config::AppendNew<Item>(list, SpanKind<Item>::kItem, [&](Item& made) {
    SpanKind<Item>::SetSpan(made, start);
    made.SetCaption("");
    made.SetCategory(category);
  });
}

// Adds a span at each start from first up to last to the list and to the new
// list built.
template <typename Item, typename List>
void BuildSpans(List& list, std::int32_t category, std::string_view ruleGuid, double first, double last,
                std::int32_t startMinutes, std::shared_ptr<typename SpanKind<Item>::List>& built) {
  built = config::CreateAs<typename SpanKind<Item>::List>(SpanKind<Item>::kList, nullptr);
  const double offset = StartOffset(startMinutes);
  for (double start = first; start <= last; start += SpanKind<Item>::kDays) {
    std::shared_ptr<Item> span = AddNewSpan<Item>(list, category, start + offset), added;
    span->SetRuleGUID(ruleGuid);
    built->Add(span, added);
  }
}

// A new list of the spans for which match holds; the spans are shared, not copied.
template <typename Item, typename List, typename Match>
void SelectSpans(List& list, std::shared_ptr<typename SpanKind<Item>::List>& selected, Match&& match) {
  selected = config::CreateAs<typename SpanKind<Item>::List>(SpanKind<Item>::kList, nullptr);
  const std::int32_t count = list.GetCount();
  for (std::int32_t i = 0; i < count; ++i) {
    std::shared_ptr<Item> item, added;
    list.GetItem(i, item);
    if (item && match(*item)) selected->Add(item, added);
  }
}

template <typename Item, typename List>
std::shared_ptr<Item> SpanOfDop(List& list, std::int32_t dop) {
  return config::FirstWhere<Item>(list, [&](Item& item) { return item.GetDopFrom() <= dop && dop <= item.GetDopTo(); });
}

// Whole days only: the first span whose start day <= the date's day <= its end day.
template <typename Item, typename List>
std::shared_ptr<Item> SpanOfDate(List& list, double date) {
  const double day = DateOf(date);
  return config::FirstWhere<Item>(list, [&](Item& item) {
    return DateOf(SpanKind<Item>::Starts(item)) <= day && day <= DateOf(SpanKind<Item>::Ends(item));
  });
}

template <typename Item, typename List>
bool HasSpanOfRule(List& list, std::string_view ruleGuid) {
  return config::IndexWhere<Item>(list, [&](Item& item) { return item.GetRuleGUID() == ruleGuid; }) >= 0;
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
  week = AddNewSpan<IQelTimeCardWeek>(*this, category, startDate);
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
  BuildSpans<IQelTimeCardWeek>(*this, category, ruleGuid, first, toDate, startMinutes, weeks);
}

void TQelTimeCardWeeks::GetWeeksOfCategory(std::int32_t category, std::shared_ptr<IQelTimeCardWeeks>& weeks) {
  SelectSpans<IQelTimeCardWeek>(*this, weeks, [&](IQelTimeCardWeek& week) { return week.GetCategory() == category; });
}

void TQelTimeCardWeeks::FindWeekByDop(std::int32_t dop, std::shared_ptr<IQelTimeCardWeek>& week) {
  week = SpanOfDop<IQelTimeCardWeek>(*this, dop);
}

void TQelTimeCardWeeks::FindWeekOfDate(double date, std::shared_ptr<IQelTimeCardWeek>& week) {
  week = SpanOfDate<IQelTimeCardWeek>(*this, date);
}

void TQelTimeCardWeeks::GetWeeksOfRule(std::string_view ruleGuid, std::shared_ptr<IQelTimeCardWeeks>& weeks) {
  SelectSpans<IQelTimeCardWeek>(*this, weeks, [&](IQelTimeCardWeek& week) { return week.GetRuleGUID() == ruleGuid; });
}

bool TQelTimeCardWeeks::HasRule(std::string_view ruleGuid) { return HasSpanOfRule<IQelTimeCardWeek>(*this, ruleGuid); }

// ---- biweeks ----

void TQelTimeCardBiweeks::AddNewBiweek(std::int32_t category, double startDate,
                                       std::shared_ptr<IQelTimeCardBiweek>& biweek) {
  biweek = AddNewSpan<IQelTimeCardBiweek>(*this, category, startDate);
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
  BuildSpans<IQelTimeCardBiweek>(*this, category, ruleGuid, first, toDate, startMinutes, biweeks);
}

void TQelTimeCardBiweeks::GetBiweeksOfCategory(std::int32_t category, std::shared_ptr<IQelTimeCardBiweeks>& biweeks) {
  SelectSpans<IQelTimeCardBiweek>(*this, biweeks,
                                  [&](IQelTimeCardBiweek& biweek) { return biweek.GetCategory() == category; });
}

void TQelTimeCardBiweeks::FindBiweekByDop(std::int32_t dop, std::shared_ptr<IQelTimeCardBiweek>& biweek) {
  biweek = SpanOfDop<IQelTimeCardBiweek>(*this, dop);
}

void TQelTimeCardBiweeks::FindBiweekOfDate(double date, std::shared_ptr<IQelTimeCardBiweek>& biweek) {
  biweek = SpanOfDate<IQelTimeCardBiweek>(*this, date);
}

void TQelTimeCardBiweeks::GetBiweeksOfRule(std::string_view ruleGuid, std::shared_ptr<IQelTimeCardBiweeks>& biweeks) {
  SelectSpans<IQelTimeCardBiweek>(*this, biweeks,
                                  [&](IQelTimeCardBiweek& biweek) { return biweek.GetRuleGUID() == ruleGuid; });
}

bool TQelTimeCardBiweeks::HasRule(std::string_view ruleGuid) {
  return HasSpanOfRule<IQelTimeCardBiweek>(*this, ruleGuid);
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
