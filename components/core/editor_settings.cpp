#include "components/core/editor_settings.h"

#include "foundation/time/date_text.h"

namespace korvane::components {

namespace {
// An editor enumeration is its controller enumeration shifted by the leading Default.
template <typename Controller, typename Editor>
Controller Shifted(Editor value) {
  return static_cast<Controller>(static_cast<int>(value) - 1);
}
}  // namespace

int ControllerSettings::FloatDecimalsResolved() const {
  return FloatDecimalSource == TWBEventsFractionDigits::wbevfdSpecific ? FloatDecimals : -1;
}

int ControllerSettings::CurrencyDecimalsResolved() const {
  return CurrencyDecimalSource == TWBEventsFractionDigits::wbevfdSpecific ? CurrencyDecimals : -1;
}

bool ResolveBoolean(TWBBooleanType value, const ControllerSettings* controller, bool ControllerSettings::*member,
                    bool fallback) {
  if (value == TWBBooleanType::btTrue) return true;
  if (value == TWBBooleanType::btFalse) return false;
  return controller ? controller->*member : fallback;
}

TWBMemoryType ResolveMemoryType(TWBEditorMemoryType value, const ControllerSettings* controller) {
  if (value != TWBEditorMemoryType::emtDefault) return Shifted<TWBMemoryType>(value);
  return controller ? controller->MemoryType : TWBMemoryType::mtLocal;
}

int ResolveDecimals(TWBExtendedFractionDigits source, int decimals, const ControllerSettings* controller,
                    bool currency) {
  switch (source) {
    case TWBExtendedFractionDigits::wbefdLocale:
      return -1;
    case TWBExtendedFractionDigits::wbefdSpecific:
      return decimals;
    case TWBExtendedFractionDigits::wbefdDefault:
      break;
  }
  if (!controller) return -1;
  return currency ? controller->CurrencyDecimalsResolved() : controller->FloatDecimalsResolved();
}

int ResolveWeekStart(TWBEditorWeekStartDay value, const ControllerSettings* controller) {
  if (value != TWBEditorWeekStartDay::ewsdDefault) return static_cast<int>(value);
  return controller ? static_cast<int>(controller->WeekStart) + 1 : 1;
}

TWBWeekMode ResolveWeekMode(TWBEditorWeekMode value, const ControllerSettings* controller) {
  if (value != TWBEditorWeekMode::ewmDefault) return Shifted<TWBWeekMode>(value);
  return controller ? controller->WeekMode : TWBWeekMode::wmJanuary1st;
}

TWBDateFormat ResolveYearMode(TWBEditorDateFormat value, const ControllerSettings* controller) {
  if (value != TWBEditorDateFormat::wbedfDefault) return Shifted<TWBDateFormat>(value);
  return controller ? controller->DateYearMode : TWBDateFormat::wbdfLocale;
}

int ResolveDateScanFlags(TWBMemoryType inputMode, unsigned inputModes, const ControllerSettings* controller) {
  const unsigned formats = inputMode == TWBMemoryType::mtGlobal && controller ? controller->DateInputFormat : inputModes;
  int flags = 0;
  if (formats & wbdifAssumedMonth) flags |= sdDayOnly;
  if (formats & wbdifAssumedYear) flags |= sdNoYear;
  if (formats & wbdifAllowTwoDigitYear) flags |= sdTwoDigitYear;
  return flags;
}

TWBHoursFormat ResolveHoursType(TWBEditorHoursFormat value, const ControllerSettings* controller) {
  if (value != TWBEditorHoursFormat::ehfDefault) return Shifted<TWBHoursFormat>(value);
  return controller ? controller->HoursType : TWBHoursFormat::hf12Hour;
}

TWBMinutesFormat ResolveMinutesType(TWBEditorMinutesFormat override_, TWBEditorMinutesFormat value,
                                    const ControllerSettings* controller) {
  if (override_ != TWBEditorMinutesFormat::emfDefault) return Shifted<TWBMinutesFormat>(override_);
  if (value != TWBEditorMinutesFormat::emfDefault) return Shifted<TWBMinutesFormat>(value);
  return controller ? controller->MinutesType : TWBMinutesFormat::mfMinutes;
}

TWBSecondsFormat ResolveSecondsType(TWBEditorSecondsFormat value, const ControllerSettings* controller) {
  if (value != TWBEditorSecondsFormat::wbesfDefault) return Shifted<TWBSecondsFormat>(value);
  return controller ? controller->SecondsType : TWBSecondsFormat::wbsfNone;
}

TWBWorkgroupType ResolveWorkgroupType(TWBWorkgroupType value, const ControllerSettings* controller) {
  if (value != TWBWorkgroupType::wbwtDefault) return value;
  if (controller && controller->WorkgroupType != TWBWorkgroupType::wbwtDefault) return controller->WorkgroupType;
  return TWBWorkgroupType::wbwtTree;
}

std::string ResolveWorkgroupMask(const std::string& mask, const ControllerSettings* controller) {
  if (!mask.empty()) return mask;
  return controller ? controller->WorkgroupMask : std::string();
}

int ResolveButtonShortcut(int shortcut, const ControllerSettings* controller) {
  if (shortcut != 0) return shortcut;
  return controller ? controller->ButtonShortcut : 0;
}

int DateDisplayFlags(TWBDateFormat yearMode) {
  switch (yearMode) {
    case TWBDateFormat::wbdfTwoDigitYear:
      return dfShortYear;
    case TWBDateFormat::wbdfFourDigitYear:
      return dfLongYear;
    case TWBDateFormat::wbdfLocale:
      break;
  }
  return 0;
}

int TimeDisplayFlags(TWBHoursFormat hours, TWBMinutesFormat minutes, TWBSecondsFormat seconds) {
  int flags = minutes == TWBMinutesFormat::mfMinutes ? tfMinutes : 0;  // no minutes flag: hundredths
  flags |= hours == TWBHoursFormat::hf12Hour ? tf12Hour : tf24Hour;
  if (seconds == TWBSecondsFormat::wbsfIncluded) flags |= tfSeconds;
  return flags;
}

}  // namespace korvane::components
