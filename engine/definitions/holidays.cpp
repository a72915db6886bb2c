#include "engine/definitions/holidays_classes.h"
#include "foundation/time/datetime.h"
#include "system/config/list_search.h"

namespace korvane {

namespace {

constexpr std::int32_t kBit0 = 1;
constexpr std::int32_t kBit1 = 2;

// Holidays are matched by whole day: a time of day on either side is ignored.
bool OnDay(IQelTimeCardHoliday& holiday, double date) { return DateOf(holiday.GetHolDate()) == DateOf(date); }

}  // namespace

bool TQelTimeCardHoliday::IsDBFlagBit1() { return (GetDBFlags() & kBit1) != 0; }
bool TQelTimeCardHoliday::IsDBFlagBit0() { return (GetDBFlags() & kBit0) != 0; }
bool TQelTimeCardHoliday::IsTreatedBit1() { return (GetTreatedFlags() & kBit1) != 0; }
bool TQelTimeCardHoliday::IsTreatedBit0() { return (GetTreatedFlags() & kBit0) != 0; }
void TQelTimeCardHoliday::SetTreatedBit0() { SetTreatedFlags(GetTreatedFlags() | kBit0); }
void TQelTimeCardHoliday::SetTreatedBit1() { SetTreatedFlags(GetTreatedFlags() | kBit1); }

bool TQelTimeCardHolidays::IsHolidayDate(double date) { return IndexOfHolidayDate(date) >= 0; }

bool TQelTimeCardHolidays::IsDBFlagBit1HolidayDate(double date) {
  return config::IndexWhere<IQelTimeCardHoliday>(
             *this, [&](IQelTimeCardHoliday& holiday) { return OnDay(holiday, date) && holiday.IsDBFlagBit1(); }) >= 0;
}

bool TQelTimeCardHolidays::IsDBFlagBit0HolidayDate(double date) {
  return config::IndexWhere<IQelTimeCardHoliday>(
             *this, [&](IQelTimeCardHoliday& holiday) { return OnDay(holiday, date) && holiday.IsDBFlagBit0(); }) >= 0;
}

void TQelTimeCardHolidays::AddNewHoliday(std::int32_t dbFlags, std::string_view caption, double holDate,
                                         std::shared_ptr<IQelTimeCardHoliday>& holiday) {
  holiday = config::AppendNew<IQelTimeCardHoliday>(*this, "TimeCardHoliday", [&](IQelTimeCardHoliday& made) {
    made.SetHolDate(holDate);
    made.SetDBFlags(dbFlags);
    made.SetCaption(caption);
  });
}

std::int32_t TQelTimeCardHolidays::IndexOfHolidayDate(double date) {
  return config::IndexWhere<IQelTimeCardHoliday>(*this,
                                                 [&](IQelTimeCardHoliday& holiday) { return OnDay(holiday, date); });
}

void TQelTimeCardHolidays::FindHolidayOfDate(double date, std::shared_ptr<IQelTimeCardHoliday>& holiday) {
  holiday =
      config::FirstWhere<IQelTimeCardHoliday>(*this, [&](IQelTimeCardHoliday& item) { return OnDay(item, date); });
}

}  // namespace korvane
