#include "foundation/text/text_locale.h"

#include <mutex>

#include "foundation/text/locale_settings.h"
#include "foundation/text/text.h"

namespace korvane {

std::atomic<int> ssDefaultTimeMarker{0};

namespace {

std::string OrFallback(char c, const char* fallback) { return c == '\0' ? std::string(fallback) : std::string(1, c); }
std::string OrFallback(const std::string& s, const char* fallback) { return s.empty() ? std::string(fallback) : s; }

// The time formats of the settings use H for a 24-hour clock and h for a
// 12-hour one; the long format is the one the platform's items describe.
bool UsesTwentyFourHours(std::string_view pattern) {
  bool quoted = false;
  for (char c : pattern) {
    if (c == '\'') quoted = !quoted;
    if (!quoted && c == 'H') return true;
  }
  return false;
}

bool HourHasLeadingZero(std::string_view pattern) {
  const std::size_t first = pattern.find_first_of("hH");
  return first != std::string_view::npos && first + 1 < pattern.size() && AsciiUpper(pattern[first + 1]) == 'H';
}

bool MarkerBeforeTime(std::string_view pattern) {
  const std::size_t hour = pattern.find_first_of("hH");
  const std::string upper = AsciiUpperCase(pattern);
  const std::size_t marker = upper.find("AM");
  return marker != std::string::npos && hour != std::string_view::npos && marker < hour;
}

std::mutex& StateMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<const TextLocaleState>& StateSlot() {
  static std::shared_ptr<const TextLocaleState> slot;
  return slot;
}

}  // namespace

std::shared_ptr<const TextLocaleState> BuildTextLocaleState(std::shared_ptr<const LocaleSettings> settings) {
  auto state = std::make_shared<TextLocaleState>();
  const LocaleSettings& s = *settings;
  state->ssNegativeSign = OrFallback(s.NegativeSign, "-");
  state->ssPositiveSign = OrFallback(s.PositiveSign, "+");
  state->ssCurrencyDecimalSign = OrFallback(s.CurrencyDecimalSeparator, ".");
  state->ssCurrencyThousandsSeparator = OrFallback(s.CurrencyThousandSeparator, ",");
  state->ssNumericDecimalSeparator = OrFallback(s.DecimalSeparator, ".");
  state->ssNumericThousandsSeparator = OrFallback(s.ThousandSeparator, ",");
  state->ssTimeSeparatorSign = OrFallback(s.TimeSeparator, ":");
  state->ssNegativeFormat = s.NegNumberFormat;
  state->ssClockType = UsesTwentyFourHours(s.LongTimeFormat) ? 1 : 0;
  state->ssCurrencySymbol = OrFallback(s.CurrencyString, "$");

  TNumberFmt& integer = state->ssIntNumberFormat;
  integer.NumDigits = 0;
  integer.LeadingZero = s.LeadingZero ? 1 : 0;
  integer.Grouping = GroupingFromLocale(s.NumberGrouping);
  integer.DecimalSep = state->ssNumericDecimalSeparator;
  integer.ThousandSep = state->ssNumericThousandsSeparator;
  integer.NegativeOrder = s.NegNumberFormat;
  state->ssDecNumberFormat = integer;
  state->ssDecNumberFormat.NumDigits = s.NumberDecimals >= 0 ? s.NumberDecimals : 2;

  TCurrencyFmt& currency = state->ssCurNumberFormat;
  currency.NumDigits = s.CurrencyDecimals >= 0 ? s.CurrencyDecimals : 2;
  currency.LeadingZero = integer.LeadingZero;
  currency.Grouping = GroupingFromLocale(s.CurrencyGrouping);
  currency.DecimalSep = state->ssCurrencyDecimalSign;
  currency.ThousandSep = state->ssCurrencyThousandsSeparator;
  currency.NegativeOrder = s.NegCurrFormat;
  currency.PositiveOrder = s.CurrencyFormat;
  currency.CurrencySymbol = state->ssCurrencySymbol;

  const std::string hours = HourHasLeadingZero(s.LongTimeFormat) ? "hh" : "h";
  std::string prefix, suffix;
  if (state->ssClockType == 0) {
    if (MarkerBeforeTime(s.LongTimeFormat))
      prefix = "AMPM ";
    else
      suffix = " AMPM";
  }
  state->ssTimeFormat = prefix + hours + ":nn.ss" + suffix;
  state->Settings = std::move(settings);
  return state;
}

std::shared_ptr<const TextLocaleState> CurrentTextLocale() {
  std::shared_ptr<const LocaleSettings> settings = CurrentLocale();
  {
    std::lock_guard<std::mutex> guard(StateMutex());
    const auto& cached = StateSlot();
    if (cached && cached->Settings == settings) return cached;
  }
  auto fresh = BuildTextLocaleState(settings);
  std::lock_guard<std::mutex> guard(StateMutex());
  StateSlot() = fresh;
  return fresh;
}

void InitializeLocaleStrings() {
  auto fresh = BuildTextLocaleState(CurrentLocale());
  std::lock_guard<std::mutex> guard(StateMutex());
  StateSlot() = std::move(fresh);
}

}  // namespace korvane
