#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

// One table of the typed editors' rules: how each kind scans its text, formats
// its value, words its error, chooses its default and steps on the arrow keys.
// Every text goes through the foundation's scanning and formatting routines.

namespace korvane::components {

enum class ValueKind { Float, Currency, Date, Time, Duration, Integer, Int64 };

/// A typed value: `real` for float, date and time; `whole` for currency
/// (scaled by 10000), durations (minutes) and the integers.
struct TypedValue {
  double real = 0;
  std::int64_t whole = 0;
  friend bool operator==(const TypedValue&, const TypedValue&) = default;
};

/// The resolved settings a kind formats and scans with.
struct ValueFormat {
  int decimals = -1;          ///< float and currency; -1: the locale's
  int dateFlags = 0;          ///< DateFormat flags
  int scanFlags = 0;          ///< ScanDate flags
  std::string timePattern;    ///< TimeFormat pattern; empty: the default
  int timeFlags = 0;          ///< TimeFormat flags
  bool hundredths = false;    ///< durations in hundredths of an hour
};

enum class StepKey { Up, Down, PageUp, PageDown };

/// Parses the whole text from position 1; nothing for text that does not scan.
KORVANE_API std::optional<TypedValue> ScanValue(ValueKind kind, std::string_view text, const ValueFormat& format);
KORVANE_API std::string FormatValue(ValueKind kind, const TypedValue& value, const ValueFormat& format);
/// The error message for text that does not scan, with the text in it.
KORVANE_API std::string InvalidValueMessage(ValueKind kind, std::string_view text);
/// The value an empty editor shows on request: today, the time of day now, or zero.
KORVANE_API TypedValue DefaultValue(ValueKind kind);
/// The formatted value when the text scans, else nothing.
KORVANE_API std::optional<std::string> CanonicalText(ValueKind kind, std::string_view text, const ValueFormat& format);
/// Whether a kind handles a stepping key at all.
KORVANE_API bool HandlesStep(ValueKind kind, StepKey key);
/// The value after a stepping key, starting from `start`. Numbers and dates
/// stop at their type's limits with a beep (answering nothing); times wrap.
KORVANE_API std::optional<TypedValue> StepValue(ValueKind kind, const TypedValue& start, StepKey key);
/// What a stepping key starts from when the text does not scan: zero, today or now.
KORVANE_API TypedValue StepFallback(ValueKind kind);

/// Currency from a float, rounded half to even to ten-thousandths; nothing
/// outside the currency range.
KORVANE_API std::optional<std::int64_t> FloatToCurrency(double value);

}  // namespace korvane::components
