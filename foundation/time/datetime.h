#pragma once
#include <cstdint>
#include <memory>

#include "foundation/core/api.h"

namespace korvane {

/// Days since 1899-12-30; the fraction is the time of day. For a negative value
/// the whole part is the day and the fraction's magnitude the time of day
/// (-1.25 is 1899-12-29 06:00).
using TDateTime = double;

inline constexpr std::int64_t MSecsPerDay = 86'400'000;
inline constexpr std::int32_t SecsPerDay = 86'400;
inline constexpr std::int32_t MinsPerDay = 1'440;
/// Days from 0001-01-01 (day 1) to 1899-12-30.
inline constexpr std::int32_t DateDelta = 693'594;
/// 0100-01-01 00:00 and 9999-12-31 23:59:59.999, the range the text forms accept.
inline constexpr TDateTime MinDateTime = -657'434.0;
inline constexpr TDateTime MaxDateTime = 2'958'465.99999999;

KORVANE_API bool IsLeapYear(int year);
/// 28..31; 0 for a month outside 1..12.
KORVANE_API int DaysInMonth(int year, int month);

/// Years 1..9999; false for any invalid part.
KORVANE_API bool TryEncodeDate(int year, int month, int day, TDateTime& out);
/// As TryEncodeDate; throws EConvertError "Invalid argument to date encode".
KORVANE_API TDateTime EncodeDate(int year, int month, int day);
/// Hours 0..23, minutes and seconds 0..59, milliseconds 0..999.
KORVANE_API bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out);
/// As TryEncodeTime; throws EConvertError "Invalid argument to time encode".
KORVANE_API TDateTime EncodeTime(int hour, int minute, int second, int msec);

/// Splits a date; values outside 0001-01-01..9999-12-31 give all zeros and false.
KORVANE_API bool DecodeDate(TDateTime value, int& year, int& month, int& day);
/// Day of week 1 (Sunday) .. 7 (Saturday) besides the date.
KORVANE_API bool DecodeDateFully(TDateTime value, int& year, int& month, int& day, int& dayOfWeek);
/// Time of day rounded to the nearest millisecond.
KORVANE_API void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);

/// Day number counting 0001-01-01 as day 1; no checks of the parts.
KORVANE_API std::int64_t DayNumber(int year, int month, int day);
/// Year, month and day of a day number (0001-01-01 is 1); false, with zeros,
/// outside 0001-01-01..9999-12-31.
KORVANE_API bool DayNumberToDate(std::int64_t dayNumber, int& year, int& month, int& day);

/// 1 (Sunday) .. 7 (Saturday).
KORVANE_API int DayOfWeek(TDateTime value);
/// The date part (toward zero) and the time part of a value.
KORVANE_API TDateTime DateOf(TDateTime value);
KORVANE_API TDateTime TimeOf(TDateTime value);

/// Milliseconds since 1899-12-30 00:00, rounded to the nearest, with the
/// fraction of a negative value read as a time of day. Exact for every valid date.
KORVANE_API std::int64_t DateTimeToMSecs(TDateTime value);
KORVANE_API TDateTime MSecsToDateTime(std::int64_t msecs);

/// Source of "now": every now, today and current year of the system comes from
/// here so that tests can fix it.
class KORVANE_API IClock {
 public:
  virtual ~IClock();
  /// Local wall-clock date and time.
  virtual TDateTime Now() const = 0;
};

/// Installs a clock (null restores the system clock) and answers the previous one.
KORVANE_API std::shared_ptr<const IClock> SetClock(std::shared_ptr<const IClock> clock);
KORVANE_API TDateTime Now();
KORVANE_API TDateTime Today();
KORVANE_API int CurrentYear();

/// A clock that answers what it was last set to (tests).
class KORVANE_API FixedClock : public IClock {
 public:
  explicit FixedClock(TDateTime now);
  ~FixedClock() override;
  TDateTime Now() const override;
  void Set(TDateTime now);
  void Advance(TDateTime days);

 private:
  std::shared_ptr<struct FixedClockState> state_;
};

/// Installs a FixedClock for its lifetime.
class KORVANE_API ScopedClock {
 public:
  explicit ScopedClock(TDateTime now);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
  FixedClock& Clock() { return *clock_; }

 private:
  std::shared_ptr<FixedClock> clock_;
  std::shared_ptr<const IClock> previous_;
};

}  // namespace korvane
