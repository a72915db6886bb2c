// The T-SQL functions the rewriter maps onto, registered with each SQLite
// connection. Dates are the canonical text; a number stands for days from
// 1900-01-01, as T-SQL converts numbers to dates.
#include <cmath>
#include <ctime>
#include <string>

#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/sql/canonical_date.h"
#include "platform/ado/sqlite_session.h"
#include "platform/ado/tsql.h"

namespace korvane::ado::detail {

namespace {

// 1900-01-01, day 0 of T-SQL's number-to-date conversion, as a TDateTime.
constexpr std::int64_t kTsqlDayZero = 2;
constexpr std::int64_t kMsPerHour = 3'600'000;
constexpr std::int64_t kMsPerMinute = 60'000;

SqliteSession& Session(sqlite3_context* context) { return *static_cast<SqliteSession*>(sqlite3_user_data(context)); }

void ResultText(sqlite3_context* context, const std::string& text) {
  sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void ResultDate(sqlite3_context* context, std::int64_t linearMSecs) {
  std::string text;
  if (!FormatCanonicalDate(linearMSecs, text)) {
    sqlite3_result_error(context, "Adding a value to a 'datetime' column caused an overflow.", -1);
    return;
  }
  ResultText(context, text);
}

// A date argument as milliseconds; false (with the error set) when it is not a date.
bool DateArgument(sqlite3_context* context, sqlite3_value* value, std::int64_t& ms) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      ms = (sqlite3_value_int64(value) + kTsqlDayZero) * MSecsPerDay;
      return true;
    case SQLITE_FLOAT:
      ms = LinearMSecs(sqlite3_value_double(value) + static_cast<double>(kTsqlDayZero));
      return true;
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      if (text && ParseCanonicalDate(text, ms)) return true;
      break;
    }
    default:
      break;
  }
  sqlite3_result_error(context, "Conversion failed when converting date and/or time from character string.", -1);
  return false;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

struct Parts {
  int Year = 0, Month = 0, Day = 0;
  std::int64_t DayIndex = 0;  // days from 1899-12-30
  std::int64_t TimeMs = 0;    // milliseconds into the day
};

Parts Split(std::int64_t ms) {
  Parts p;
  p.DayIndex = FloorDiv(ms, MSecsPerDay);
  p.TimeMs = ms - p.DayIndex * MSecsPerDay;
  DayNumberToDate(p.DayIndex + DateDelta, p.Year, p.Month, p.Day);
  return p;
}

// 1 (Sunday) .. 7 (Saturday); day index 1 (1899-12-31) was a Sunday.
int Weekday(std::int64_t dayIndex) { return static_cast<int>(((dayIndex - 1) % 7 + 7) % 7) + 1; }

std::int64_t DayOfYear(const Parts& p) { return DayNumber(p.Year, p.Month, p.Day) - DayNumber(p.Year, 1, 1) + 1; }

std::string PartArgument(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text ? text : "";
}

void DateAdd(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  std::int64_t ms = 0;
  if (!DateArgument(context, argv[2], ms)) return;
  // T-SQL truncates a number with a fraction.
  const auto amount = static_cast<std::int64_t>(sqlite3_value_double(argv[1]));
  const std::string part = PartArgument(argv[0]);
  auto addMonths = [&](std::int64_t months) {
    Parts p = Split(ms);
    const std::int64_t total = static_cast<std::int64_t>(p.Year) * 12 + (p.Month - 1) + months;
    const std::int64_t year = FloorDiv(total, 12);
    const int month = static_cast<int>(total - year * 12) + 1;
    if (year < 1 || year > 9999) {
      sqlite3_result_error(context, "Adding a value to a 'datetime' column caused an overflow.", -1);
      return;
    }
    const int day = std::min(p.Day, DaysInMonth(static_cast<int>(year), month));
    ResultDate(context, (DayNumber(static_cast<int>(year), month, day) - DateDelta) * MSecsPerDay + p.TimeMs);
  };
  if (part == "year") return addMonths(amount * 12);
  if (part == "quarter") return addMonths(amount * 3);
  if (part == "month") return addMonths(amount);
  std::int64_t unit = 0;
  if (part == "day" || part == "dayofyear" || part == "weekday")
    unit = MSecsPerDay;
  else if (part == "week")
    unit = 7 * MSecsPerDay;
  else if (part == "hour")
    unit = kMsPerHour;
  else if (part == "minute")
    unit = kMsPerMinute;
  else if (part == "second")
    unit = 1000;
  else if (part == "millisecond")
    unit = 1;
  else {
    sqlite3_result_error(context, "Invalid parameter 1 specified for dateadd.", -1);
    return;
  }
  ResultDate(context, ms + amount * unit);
}

void DateDiff(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  std::int64_t from = 0, to = 0;
  if (!DateArgument(context, argv[1], from) || !DateArgument(context, argv[2], to)) return;
  const std::string part = PartArgument(argv[0]);
  const Parts a = Split(from);
  const Parts b = Split(to);
  std::int64_t result = 0;
  // The number of boundaries of the part crossed between the two dates.
  if (part == "year")
    result = b.Year - a.Year;
  else if (part == "quarter")
    result = (b.Year * 4 + (b.Month - 1) / 3) - (a.Year * 4 + (a.Month - 1) / 3);
  else if (part == "month")
    result = (b.Year * 12 + b.Month) - (a.Year * 12 + a.Month);
  else if (part == "day" || part == "dayofyear" || part == "weekday")
    result = b.DayIndex - a.DayIndex;
  else if (part == "week")
    result = FloorDiv(b.DayIndex - 1, 7) - FloorDiv(a.DayIndex - 1, 7);
  else if (part == "hour")
    result = FloorDiv(to, kMsPerHour) - FloorDiv(from, kMsPerHour);
  else if (part == "minute")
    result = FloorDiv(to, kMsPerMinute) - FloorDiv(from, kMsPerMinute);
  else if (part == "second")
    result = FloorDiv(to, 1000) - FloorDiv(from, 1000);
  else if (part == "millisecond")
    result = to - from;
  else {
    sqlite3_result_error(context, "Invalid parameter 1 specified for datediff.", -1);
    return;
  }
  sqlite3_result_int64(context, result);
}

void DatePart(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  std::int64_t ms = 0;
  if (!DateArgument(context, argv[1], ms)) return;
  const std::string part = PartArgument(argv[0]);
  const Parts p = Split(ms);
  std::int64_t result = 0;
  if (part == "year")
    result = p.Year;
  else if (part == "quarter")
    result = (p.Month - 1) / 3 + 1;
  else if (part == "month")
    result = p.Month;
  else if (part == "dayofyear")
    result = DayOfYear(p);
  else if (part == "day")
    result = p.Day;
  else if (part == "weekday")
    result = Weekday(p.DayIndex);
  else if (part == "week") {
    // Week 1 holds 1 January; weeks start on Sunday.
    const std::int64_t janFirst = DayNumber(p.Year, 1, 1) - DateDelta;
    result = (DayOfYear(p) - 1 + Weekday(janFirst) - 1) / 7 + 1;
  } else if (part == "hour")
    result = p.TimeMs / kMsPerHour;
  else if (part == "minute")
    result = p.TimeMs / kMsPerMinute % 60;
  else if (part == "second")
    result = p.TimeMs / 1000 % 60;
  else if (part == "millisecond")
    result = p.TimeMs % 1000;
  else {
    sqlite3_result_error(context, "Invalid parameter 1 specified for datepart.", -1);
    return;
  }
  sqlite3_result_int64(context, result);
}

void ToDateTime(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  std::int64_t ms = 0;
  if (DateArgument(context, argv[0], ms)) ResultDate(context, ms);
}

// korv_dateplus(date, days or date, sign): a date plus or minus days; a date
// on the right stands for its days since 1900-01-01.
void DatePlus(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  std::int64_t base = 0, offset = 0;
  if (!DateArgument(context, argv[0], base)) return;
  if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
    if (!DateArgument(context, argv[1], offset)) return;
    offset -= kTsqlDayZero * MSecsPerDay;
  } else {
    offset = static_cast<std::int64_t>(std::llround(sqlite3_value_double(argv[1]) * static_cast<double>(MSecsPerDay)));
  }
  ResultDate(context, base + sqlite3_value_int(argv[2]) * offset);
}

// korv_tofloat(x): CAST(x AS FLOAT); a date gives its days since 1900-01-01
// with the time of day as the fraction, as T-SQL converts a datetime.
void ToFloat(sqlite3_context* context, int, sqlite3_value** argv) {
  std::int64_t ms = 0;
  const int type = sqlite3_value_type(argv[0]);
  if (type == SQLITE_NULL) {
    sqlite3_result_null(context);
  } else if (type == SQLITE_TEXT &&
             ParseCanonicalDate(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), ms)) {
    sqlite3_result_double(context, static_cast<double>(ms - kTsqlDayZero * MSecsPerDay) /
                                       static_cast<double>(MSecsPerDay));
  } else {
    sqlite3_result_double(context, sqlite3_value_double(argv[0]));
  }
}

// korv_floor(x): the largest whole number not above x.
void Floor(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    sqlite3_result_null(context);
  else
    sqlite3_result_double(context, std::floor(sqlite3_value_double(argv[0])));
}

// korv_daysum(a, b, sign): a plus or minus b where one side may be a date (a
// number counting days); numbers alone give a number, anything with a date a
// date, as T-SQL's arithmetic between datetime and numbers does.
void DaySum(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT && sqlite3_value_type(argv[1]) != SQLITE_TEXT &&
      sqlite3_value_type(argv[0]) != SQLITE_NULL && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
    sqlite3_result_double(context, sqlite3_value_double(argv[0]) +
                                       sqlite3_value_int(argv[2]) * sqlite3_value_double(argv[1]));
    return;
  }
  DatePlus(context, argc, argv);
}

void GetDate(sqlite3_context* context, int, sqlite3_value**) { ResultDate(context, LinearMSecs(Now())); }

void GetUtcDate(sqlite3_context* context, int, sqlite3_value**) {
  // The injectable clock answers local time; the zone's offset now gives UTC.
  const time_t seconds = time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  ResultDate(context, LinearMSecs(Now()) - static_cast<std::int64_t>(local.tm_gmtoff) * 1000);
}

void Identity(sqlite3_context* context, int, sqlite3_value**) {
  const Variant& identity = Session(context).State().LastIdentity;
  if (identity.IsEmptyOrNull())
    sqlite3_result_null(context);
  else
    sqlite3_result_int64(context, identity.AsInt64());
}

void TranCount(sqlite3_context* context, int, sqlite3_value**) {
  sqlite3_result_int64(context, Session(context).State().TranCount);
}

void SessionId(sqlite3_context* context, int, sqlite3_value**) {
  sqlite3_result_int(context, Session(context).State().SessionId);
}

void ObjectName(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  ResultText(context, tsql::ObjectBaseName(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))));
}

void ObjectProperty(sqlite3_context* context, int, sqlite3_value** argv) {
  const auto* type = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const auto* property = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  const int matches = type && property ? ObjectPropertyMatches(property, type) : -1;
  if (matches < 0)
    sqlite3_result_null(context);
  else
    sqlite3_result_int(context, matches);
}

void NextIdentity(sqlite3_context* context, int, sqlite3_value** argv) {
  try {
    const std::string table = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const std::string column = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    sqlite3_result_int64(context, Session(context).NextIdentity(table, column, sqlite3_value_int64(argv[2]),
                                                                sqlite3_value_int64(argv[3])));
  } catch (const std::exception& e) {
    sqlite3_result_error(context, e.what(), -1);
  }
}

struct FunctionEntry {
  const char* Name;
  int Arguments;
  bool Deterministic;
  void (*Function)(sqlite3_context*, int, sqlite3_value**);
};

constexpr FunctionEntry kFunctions[] = {
    {"korv_dateadd", 3, true, DateAdd},
    {"korv_datediff", 3, true, DateDiff},
    {"korv_datepart", 2, true, DatePart},
    {"korv_datetime", 1, true, ToDateTime},
    {"korv_dateplus", 3, true, DatePlus},
    {"korv_daysum", 3, true, DaySum},
    {"korv_tofloat", 1, true, ToFloat},
    {"korv_floor", 1, true, Floor},
    {"korv_getdate", 0, false, GetDate},
    {"korv_getutcdate", 0, false, GetUtcDate},
    {"korv_identity", 0, false, Identity},
    {"korv_trancount", 0, false, TranCount},
    {"korv_spid", 0, false, SessionId},
    {"korv_objname", 1, true, ObjectName},
    {"korv_objprop", 2, true, ObjectProperty},
    {"korv_next_identity", 4, false, NextIdentity},
};

}  // namespace

void RegisterSqliteFunctions(sqlite3* db, SqliteSession* session) {
  for (const auto& f : kFunctions) {
    const int flags = SQLITE_UTF8 | (f.Deterministic ? SQLITE_DETERMINISTIC : 0);
    const int rc =
        sqlite3_create_function_v2(db, f.Name, f.Arguments, flags, session, f.Function, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) RaiseSqliteError(db, rc);
  }
}

}  // namespace korvane::ado::detail
