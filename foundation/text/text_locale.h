#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "foundation/core/api.h"
#include "foundation/text/float_format.h"

namespace korvane {

struct LocaleSettings;

/// The regional items the date, time, duration and number text forms read,
/// derived once from a LocaleSettings snapshot with the platform's fallbacks
/// for items the snapshot leaves empty.
struct KORVANE_API TextLocaleState {
  std::string ssNegativeSign;
  std::string ssPositiveSign;
  std::string ssCurrencyDecimalSign;
  std::string ssCurrencyThousandsSeparator;
  std::string ssNumericDecimalSeparator;
  std::string ssNumericThousandsSeparator;
  std::string ssTimeSeparatorSign;
  /// Negative number order 0..4 (see TNumberFmt).
  int ssNegativeFormat = 1;
  /// 0 a 12-hour clock, 1 a 24-hour clock.
  int ssClockType = 0;
  std::string ssCurrencySymbol;
  TNumberFmt ssIntNumberFormat;
  TNumberFmt ssDecNumberFormat;
  TCurrencyFmt ssCurNumberFormat;
  /// The default TimeFormat pattern, e.g. "h:nn.ss AMPM".
  std::string ssTimeFormat;
  /// The snapshot this state was built from (date formats, names, AM/PM).
  std::shared_ptr<const LocaleSettings> Settings;
};

/// Builds the state of one snapshot.
KORVANE_API std::shared_ptr<const TextLocaleState> BuildTextLocaleState(std::shared_ptr<const LocaleSettings> settings);

/// The state of the current LocaleSettings snapshot; rebuilt when a new
/// snapshot has been published. Never null, thread-safe.
KORVANE_API std::shared_ptr<const TextLocaleState> CurrentTextLocale();

/// Rebuilds the state from the current snapshot.
KORVANE_API void InitializeLocaleStrings();

/// How TimeFormat shows the AM/PM marker when its flags leave it open: 0 on a
/// 12-hour clock only, 1 on a 24-hour clock only, 2 always, 3 never. The one
/// item a host may set; starts at 0.
KORVANE_API extern std::atomic<int> ssDefaultTimeMarker;

}  // namespace korvane
