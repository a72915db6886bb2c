#include "foundation/time/datetime.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <mutex>

#include "foundation/core/exception.h"

namespace korvane {
namespace {

constexpr int kCumulativeDays[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

}  // namespace

std::int64_t DayNumber(int year, int month, int day) {
  const std::int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400 + kCumulativeDays[IsLeapYear(year) ? 1 : 0][month - 1] + day;
}

bool DayNumberToDate(std::int64_t dayNumber, int& year, int& month, int& day) {
  year = month = day = 0;
  if (dayNumber < 1 || dayNumber > DayNumber(9999, 12, 31)) return false;
  std::int64_t d = dayNumber - 1;  // days since 0001-01-01
  const std::int64_t n400 = d / 146'097;
  d %= 146'097;
  std::int64_t n100 = d / 36'524;
  if (n100 == 4) n100 = 3;  // last day of a 400-year cycle
  d -= n100 * 36'524;
  const std::int64_t n4 = d / 1'461;
  d %= 1'461;
  std::int64_t n1 = d / 365;
  if (n1 == 4) n1 = 3;  // last day of a leap cycle
  d -= n1 * 365;
  year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
  const int leap = IsLeapYear(year) ? 1 : 0;
  month = 1;
  while (month < 12 && d >= kCumulativeDays[leap][month]) ++month;
  day = static_cast<int>(d - kCumulativeDays[leap][month - 1] + 1);
  return true;
}

namespace {

class SystemClock final : public IClock {
 public:
  TDateTime Now() const override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    const time_t seconds = ts.tv_sec;
    localtime_r(&seconds, &local);
    TDateTime date = 0, time = 0;
    TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
    TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                  static_cast<int>(ts.tv_nsec / 1'000'000), time);
    return date + time;
  }
};

std::mutex& ClockMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<const IClock>& ClockSlot() {
  static std::shared_ptr<const IClock> slot = std::make_shared<SystemClock>();
  return slot;
}

std::shared_ptr<const IClock> CurrentClock() {
  std::lock_guard<std::mutex> guard(ClockMutex());
  return ClockSlot();
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  const int leap = IsLeapYear(year) ? 1 : 0;
  return kCumulativeDays[leap][month] - kCumulativeDays[leap][month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  out = static_cast<TDateTime>(DayNumber(year, month, day) - DateDelta);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime result;
  if (!TryEncodeDate(year, month, day, result)) throw EConvertError("Invalid argument to date encode");
  return result;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    return false;
  const std::int64_t ms = ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + msec;
  out = static_cast<TDateTime>(ms) / static_cast<TDateTime>(MSecsPerDay);
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime result;
  if (!TryEncodeTime(hour, minute, second, msec, result)) throw EConvertError("Invalid argument to time encode");
  return result;
}

std::int64_t DateTimeToMSecs(TDateTime value) {
  if (!std::isfinite(value)) return 0;
  const double whole = std::trunc(value);
  const double fraction = std::fabs(value - whole);
  const auto timeMs = static_cast<std::int64_t>(std::nearbyint(fraction * static_cast<double>(MSecsPerDay)));
  const auto dayMs = static_cast<std::int64_t>(whole) * MSecsPerDay;
  return value < 0 ? dayMs - timeMs : dayMs + timeMs;
}

TDateTime MSecsToDateTime(std::int64_t msecs) {
  const std::int64_t days = msecs / MSecsPerDay;
  const std::int64_t rest = msecs % MSecsPerDay;
  const double time = static_cast<double>(rest < 0 ? -rest : rest) / static_cast<double>(MSecsPerDay);
  return msecs < 0 ? static_cast<double>(days) - time : static_cast<double>(days) + time;
}

namespace {
// Splits into day number (0001-01-01 = 1) and milliseconds of the day.
void Split(TDateTime value, std::int64_t& dayNumber, std::int64_t& msOfDay) {
  const std::int64_t ms = DateTimeToMSecs(value);
  dayNumber = ms / MSecsPerDay + DateDelta;
  msOfDay = ms % MSecsPerDay;
  if (msOfDay < 0) msOfDay = -msOfDay;
}
}  // namespace

bool DecodeDate(TDateTime value, int& year, int& month, int& day) {
  std::int64_t dayNumber, msOfDay;
  Split(value, dayNumber, msOfDay);
  return DayNumberToDate(dayNumber, year, month, day);
}

bool DecodeDateFully(TDateTime value, int& year, int& month, int& day, int& dayOfWeek) {
  const bool ok = DecodeDate(value, year, month, day);
  dayOfWeek = ok ? DayOfWeek(value) : 0;
  return ok;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
  std::int64_t dayNumber, msOfDay;
  Split(value, dayNumber, msOfDay);
  hour = static_cast<int>(msOfDay / 3'600'000);
  minute = static_cast<int>(msOfDay / 60'000 % 60);
  second = static_cast<int>(msOfDay / 1000 % 60);
  msec = static_cast<int>(msOfDay % 1000);
}

int DayOfWeek(TDateTime value) {
  std::int64_t dayNumber, msOfDay;
  Split(value, dayNumber, msOfDay);
  std::int64_t r = dayNumber % 7;
  if (r < 0) r += 7;
  return static_cast<int>(r) + 1;
}

TDateTime DateOf(TDateTime value) { return std::trunc(value); }
TDateTime TimeOf(TDateTime value) { return std::fabs(value - std::trunc(value)); }

IClock::~IClock() = default;

std::shared_ptr<const IClock> SetClock(std::shared_ptr<const IClock> clock) {
  if (!clock) clock = std::make_shared<SystemClock>();
  std::lock_guard<std::mutex> guard(ClockMutex());
  std::shared_ptr<const IClock> previous = ClockSlot();
  ClockSlot() = std::move(clock);
  return previous;
}

TDateTime Now() { return CurrentClock()->Now(); }
TDateTime Today() { return DateOf(Now()); }
int CurrentYear() {
  int y, m, d;
  DecodeDate(Now(), y, m, d);
  return y;
}

struct FixedClockState {
  std::atomic<TDateTime> now;
};

FixedClock::FixedClock(TDateTime now) : state_(std::make_shared<FixedClockState>()) { state_->now = now; }
FixedClock::~FixedClock() = default;
TDateTime FixedClock::Now() const { return state_->now.load(); }
void FixedClock::Set(TDateTime now) { state_->now = now; }
void FixedClock::Advance(TDateTime days) { state_->now = state_->now.load() + days; }

ScopedClock::ScopedClock(TDateTime now) : clock_(std::make_shared<FixedClock>(now)), previous_(SetClock(clock_)) {}
ScopedClock::~ScopedClock() { SetClock(previous_); }

}  // namespace korvane
