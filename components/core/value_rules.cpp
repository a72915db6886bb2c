#include "components/core/value_rules.h"

#include <cmath>
#include <limits>

#include "components/core/ui_ground.h"
#include "foundation/time/date_text.h"
#include "foundation/time/duration_text.h"
#include "foundation/core/format.h"
#include "foundation/text/number_text.h"

namespace korvane::components {

namespace {

constexpr const char* SInvalidFloat = "'%s' is not a valid floating point value";
constexpr const char* SInvalidDate = "'%s' is not a valid date";
constexpr const char* SInvalidTime = "'%s' is not a valid time";
constexpr const char* SInvalidDuration = "'%s' is not a valid time duration value";
constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";

struct KindRule {
  bool (*scan)(std::string_view text, int& pos, const ValueFormat& format, TypedValue& value);
  std::string (*format)(const TypedValue& value, const ValueFormat& format);
  const char* message;
};

// Each scanner must read the whole text: trailing characters make it invalid.
bool ScanFloat(std::string_view text, int& pos, const ValueFormat&, TypedValue& v) {
  return ScanExtended(text, pos, v.real);
}
bool ScanMoney(std::string_view text, int& pos, const ValueFormat&, TypedValue& v) {
  return ScanCurrency(text, pos, v.whole);
}
bool ScanDay(std::string_view text, int& pos, const ValueFormat& f, TypedValue& v) {
  return ScanDate(text, pos, v.real, f.scanFlags);
}
bool ScanClock(std::string_view text, int& pos, const ValueFormat&, TypedValue& v) {
  return ScanTime(text, pos, v.real, 0);
}
bool ScanSpan(std::string_view text, int& pos, const ValueFormat&, TypedValue& v) {
  TDURATION minutes = 0;
  if (!ScanDuration(text, pos, minutes, 0)) return false;
  v.whole = minutes;
  return true;
}
bool ScanInt32(std::string_view text, int& pos, const ValueFormat&, TypedValue& v) {
  std::int32_t value = 0;
  if (!ScanInteger(text, pos, value)) return false;
  v.whole = value;
  return true;
}
bool ScanInt64Value(std::string_view text, int& pos, const ValueFormat&, TypedValue& v) {
  return ScanInt64(text, pos, v.whole);
}

std::string FormatFloat(const TypedValue& v, const ValueFormat& f) { return ExtendedFormat(v.real, f.decimals); }
std::string FormatMoney(const TypedValue& v, const ValueFormat& f) { return CurrencyFormat(v.whole, f.decimals); }
std::string FormatDay(const TypedValue& v, const ValueFormat& f) { return DateFormat(v.real, f.dateFlags); }
std::string FormatClock(const TypedValue& v, const ValueFormat& f) {
  return TimeFormat(v.real, f.timePattern, f.timeFlags);
}
std::string FormatSpan(const TypedValue& v, const ValueFormat& f) {
  return DurationFormat(static_cast<TDURATION>(v.whole), f.hundredths ? dfHundredths : 0);
}
std::string FormatInt32(const TypedValue& v, const ValueFormat&) {
  return IntegerFormat(static_cast<std::int32_t>(v.whole));
}
std::string FormatInt64(const TypedValue& v, const ValueFormat&) { return Int64Format(v.whole); }

const KindRule& Rule(ValueKind kind) {
  static const KindRule rules[] = {
      {ScanFloat, FormatFloat, SInvalidFloat},          // Float
      {ScanMoney, FormatMoney, SInvalidFloat},          // Currency
      {ScanDay, FormatDay, SInvalidDate},               // Date
      {ScanClock, FormatClock, SInvalidTime},           // Time
      {ScanSpan, FormatSpan, SInvalidDuration},         // Duration
      {ScanInt32, FormatInt32, SInvalidInteger},        // Integer
      {ScanInt64Value, FormatInt64, SInvalidInteger},   // Int64
  };
  return rules[static_cast<int>(kind)];
}

bool OnlyBlanksFrom(std::string_view text, int pos) {
  for (std::size_t i = static_cast<std::size_t>(pos - 1); i < text.size(); ++i)
    if (text[i] != ' ') return false;
  return true;
}

}  // namespace

std::optional<TypedValue> ScanValue(ValueKind kind, std::string_view text, const ValueFormat& format) {
  TypedValue value;
  int pos = 1;
  if (!Rule(kind).scan(text, pos, format, value) || !OnlyBlanksFrom(text, pos)) return std::nullopt;
  return value;
}

std::string FormatValue(ValueKind kind, const TypedValue& value, const ValueFormat& format) {
  return Rule(kind).format(value, format);
}

std::string InvalidValueMessage(ValueKind kind, std::string_view text) {
  return Format(Rule(kind).message, std::string(text).c_str());
}

TypedValue DefaultValue(ValueKind kind) {
  TypedValue value;
  if (kind == ValueKind::Date) value.real = Today();
  if (kind == ValueKind::Time) value.real = TimeOf(Now());
  return value;
}

std::optional<std::string> CanonicalText(ValueKind kind, std::string_view text, const ValueFormat& format) {
  const auto value = ScanValue(kind, text, format);
  if (!value) return std::nullopt;
  return FormatValue(kind, *value, format);
}

bool HandlesStep(ValueKind kind, StepKey key) {
  switch (kind) {
    case ValueKind::Date:
    case ValueKind::Time:
      return true;
    case ValueKind::Duration:
      return false;
    default:
      return key == StepKey::Up || key == StepKey::Down;
  }
}

TypedValue StepFallback(ValueKind kind) {
  TypedValue value;
  if (kind == ValueKind::Date) value.real = Today();
  if (kind == ValueKind::Time) value.real = Now();
  return value;
}

std::optional<TypedValue> StepValue(ValueKind kind, const TypedValue& start, StepKey key) {
  if (!HandlesStep(kind, key)) return std::nullopt;
  const int sign = key == StepKey::Up || key == StepKey::PageUp ? 1 : -1;
  TypedValue v = start;
  auto stepWhole = [&](std::int64_t low, std::int64_t high, std::int64_t unit) -> std::optional<TypedValue> {
    if ((sign > 0 && v.whole > high - unit) || (sign < 0 && v.whole < low + unit)) {
      Beep();
      return std::nullopt;
    }
    v.whole += sign * unit;
    return v;
  };
  switch (kind) {
    case ValueKind::Float:
      v.real += sign;
      if (!std::isfinite(v.real)) {
        Beep();
        return std::nullopt;
      }
      return v;
    case ValueKind::Currency:
      return stepWhole(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), 10000);
    case ValueKind::Integer:
      return stepWhole(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 1);
    case ValueKind::Int64:
      return stepWhole(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), 1);
    case ValueKind::Date: {
      const TDateTime moved = DateOf(v.real) + sign;
      int y = 0, m = 0, d = 0;
      if (!DecodeDate(moved, y, m, d) || y < 1601 || y > 9998) {
        Beep();
        return std::nullopt;
      }
      v.real = moved;
      return v;
    }
    case ValueKind::Time: {
      int hour = 0, minute = 0, second = 0, msec = 0;
      DecodeTime(v.real, hour, minute, second, msec);
      const bool pages = key == StepKey::PageUp || key == StepKey::PageDown;
      const int minutes = (hour * 60 + minute + sign * (pages ? 60 : 1) + 1440) % 1440;
      v.real = EncodeTime(minutes / 60, minutes % 60, second, msec);
      return v;
    }
    case ValueKind::Duration:
      break;
  }
  return std::nullopt;
}

std::optional<std::int64_t> FloatToCurrency(double value) {
  const double scaled = std::nearbyint(value * 10000.0);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
    return std::nullopt;
  return static_cast<std::int64_t>(scaled);
}

}  // namespace korvane::components
