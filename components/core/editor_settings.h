#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "foundation/core/api.h"

// The settings every value editor shares with its controller, and the one rule
// that resolves an editor's "Default" choice: the controller's value when the
// editor has one, a fixed fallback when it has none.

namespace korvane::components {

enum class TWBBooleanType { btDefault, btTrue, btFalse };

enum class TWBDropButtonState { dbsNone, dbsPressed, dbsDisabled };
enum class TWBDayType { dtPreviousMonth, dtCurrentMonth, dtNextMonth, dtCurrentDay };
/// Bit set of TWBDrawDayType: only ddtBold.
enum TWBDrawDayTypes : unsigned { ddtNone = 0, ddtBold = 1 };
enum class TWBCalculatorMode { cmFloat, cmCurrency, cmInteger, cmInt64 };
enum class TWBWeekMode { wmJanuary1st, wmLargerHalf, wmSevenDays, wmUser };
enum class TWBWeekStartDay { wsdSunday, wsdMonday, wsdTuesday, wsdWednesday, wsdThursday, wsdFriday, wsdSaturday };
enum class TWBMinutesFormat { mfMinutes, mfHundredths };
enum class TWBEditorMinutesFormat { emfDefault, emfMinutes, emfHundredths };
enum class TWBSecondsFormat { wbsfNone, wbsfIncluded };
enum class TWBEditorSecondsFormat { wbesfDefault, wbesfNone, wbesfIncluded };
enum class TWBEditorWeekStartDay { ewsdDefault, ewsdSunday, ewsdMonday, ewsdTuesday, ewsdWednesday, ewsdThursday,
                                   ewsdFriday, ewsdSaturday };
enum class TWBEditorWeekMode { ewmDefault, ewmJanuary1st, ewmLargerHalf, ewmSevenDays, ewmUser };
enum class TWBWorkgroupInfo { wiName, wiNumber, wiCode };
enum class TWBMemoryType { mtLocal, mtGlobal };
enum class TWBEditorMemoryType { emtDefault, emtLocal, emtGlobal };
enum class TWBHoursFormat { hf12Hour, hf24Hour };
enum class TWBEditorHoursFormat { ehfDefault, ehf12Hour, ehf24Hour };
enum class TWBDateFormat { wbdfLocale, wbdfTwoDigitYear, wbdfFourDigitYear };
enum class TWBEditorDateFormat { wbedfDefault, wbedfLocale, wbedfTwoDigitYear, wbedfFourDigitYear };
enum class TWBExtendedFractionDigits { wbefdDefault, wbefdLocale, wbefdSpecific };
enum class TWBEventsFractionDigits { wbevfdLocale, wbevfdSpecific };
enum class TWBMutatorMode { wbmmFloat, wbmmCurrency, wbmmDuration, wbmmInteger, wbmmInt64 };
/// Bit set of TWBDateInputFormat.
enum TWBDateInputFormats : unsigned {
  wbdifAssumedMonth = 1,
  wbdifAssumedYear = 2,
  wbdifAllowTwoDigitYear = 4,
  wbdifAll = 7,
};
enum class TWBCustomBitmapImage { wbcbiUser, wbcbiEllipsis, wbcbiCalendar, wbcbiDropDown, wbcbiMagnify, wbcbiFolder,
                                  wbcbiBinoculars };
enum class TWBWorkgroupType { wbwtDefault, wbwtTree, wbwtList, wbwtUserTree };
enum class TWBWorkgroupListType { wbwltDefault, wbwltName, wbwltNumber, wbwltCode };
enum class TWBWorkgroup { wbwgOne, wbwgTwo, wbwgThree };

/// The controller's published settings, as plain data.
struct KORVANE_API ControllerSettings {
  int ButtonShortcut = 0;
  bool Canonicalize = true;
  int CurrencyDecimals = 2;
  TWBEventsFractionDigits CurrencyDecimalSource = TWBEventsFractionDigits::wbevfdLocale;
  TWBDateFormat DateYearMode = TWBDateFormat::wbdfLocale;
  unsigned DateInputFormat = wbdifAll;
  bool DropDown = true;
  bool Flat = false;
  int FloatDecimals = 2;
  TWBEventsFractionDigits FloatDecimalSource = TWBEventsFractionDigits::wbevfdLocale;
  TWBHoursFormat HoursType = TWBHoursFormat::hf12Hour;
  TWBSecondsFormat SecondsType = TWBSecondsFormat::wbsfNone;
  TWBMemoryType MemoryType = TWBMemoryType::mtLocal;
  TWBMinutesFormat MinutesType = TWBMinutesFormat::mfMinutes;
  bool ShowWeeks = true;
  TWBWeekMode WeekMode = TWBWeekMode::wmJanuary1st;
  TWBWeekStartDay WeekStart = TWBWeekStartDay::wsdSunday;
  TWBWorkgroupType WorkgroupType = TWBWorkgroupType::wbwtDefault;
  std::string WorkgroupMask;
  int WorkgroupWidth = 300;
  int WorkgroupHeight = 200;
  int ClockWidth = 200;
  int ClockHeight = 200;
  std::string TimeFormat;
  /// Display type per workgroup level; entries 0..2 are WorkgroupOneType..ThreeType.
  std::array<TWBWorkgroupListType, 26> LevelDisplay{};

  int FloatDecimalsResolved() const;
  int CurrencyDecimalsResolved() const;
};

// Resolution of an editor's setting; `controller` is null when none is linked.
KORVANE_API bool ResolveBoolean(TWBBooleanType value, const ControllerSettings* controller,
                                bool ControllerSettings::*member, bool fallback);
KORVANE_API TWBMemoryType ResolveMemoryType(TWBEditorMemoryType value, const ControllerSettings* controller);
/// -1 means the locale's number of decimals.
KORVANE_API int ResolveDecimals(TWBExtendedFractionDigits source, int decimals, const ControllerSettings* controller,
                                bool currency);
/// 1 (Sunday) .. 7 (Saturday).
KORVANE_API int ResolveWeekStart(TWBEditorWeekStartDay value, const ControllerSettings* controller);
KORVANE_API TWBWeekMode ResolveWeekMode(TWBEditorWeekMode value, const ControllerSettings* controller);
KORVANE_API TWBDateFormat ResolveYearMode(TWBEditorDateFormat value, const ControllerSettings* controller);
/// The ScanDate flags from the editor's own input formats or, for a global
/// input mode with a controller, the controller's.
KORVANE_API int ResolveDateScanFlags(TWBMemoryType inputMode, unsigned inputModes, const ControllerSettings* controller);
KORVANE_API TWBHoursFormat ResolveHoursType(TWBEditorHoursFormat value, const ControllerSettings* controller);
KORVANE_API TWBMinutesFormat ResolveMinutesType(TWBEditorMinutesFormat override_, TWBEditorMinutesFormat value,
                                                const ControllerSettings* controller);
KORVANE_API TWBSecondsFormat ResolveSecondsType(TWBEditorSecondsFormat value, const ControllerSettings* controller);
KORVANE_API TWBWorkgroupType ResolveWorkgroupType(TWBWorkgroupType value, const ControllerSettings* controller);
KORVANE_API std::string ResolveWorkgroupMask(const std::string& mask, const ControllerSettings* controller);
KORVANE_API int ResolveButtonShortcut(int shortcut, const ControllerSettings* controller);

/// DateFormat flags for a year mode; TimeFormat flags for the time settings.
KORVANE_API int DateDisplayFlags(TWBDateFormat yearMode);
KORVANE_API int TimeDisplayFlags(TWBHoursFormat hours, TWBMinutesFormat minutes, TWBSecondsFormat seconds);

}  // namespace korvane::components
