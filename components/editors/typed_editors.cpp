#include "components/editors/typed_editors.h"

#include <QtGui/QKeyEvent>
#include <cmath>
#include <limits>

#include "components/editors/editor_controller.h"
#include "components/editors/popup_calculator.h"
#include "components/editors/popup_calendar.h"
#include "components/editors/popup_clock.h"

namespace korvane::components {

// ---- shared rules ----

TWBTypedComboEditor::TWBTypedComboEditor(ValueKind kind, QWidget* parent) : TWBCustomComboEditor(parent), kind_(kind) {}
TWBTypedComboEditor::~TWBTypedComboEditor() = default;

TypedValue TWBTypedComboEditor::ReadTypedValue() {
  const QString current = text();
  if (current.isEmpty()) return {};
  const auto value = ScanValue(kind_, ToStd(current), CurrentFormat());
  if (!value) throw EConvertException(InvalidValueMessage(kind_, ToStd(current)), this);
  return *value;
}

void TWBTypedComboEditor::WriteTypedValue(const TypedValue& value) { SetText(OnDisplayFormat(&value)); }

void TWBTypedComboEditor::OnSetText(QString& value) {
  if (!GetCanonicalize()) return;
  if (const auto canonical = CanonicalText(kind_, ToStd(value), CurrentFormat())) value = ToQt(*canonical);
}

void TWBTypedComboEditor::OnCanonicalize() {
  if (const auto canonical = CanonicalText(kind_, ToStd(text()), CurrentFormat())) {
    const QString formatted = ToQt(*canonical);
    if (formatted != text()) SetText(formatted);
  }
}

QString TWBTypedComboEditor::OnDisplayFormat(const void* value) {
  return ToQt(FormatValue(kind_, *static_cast<const TypedValue*>(value), CurrentFormat()));
}

QString TWBTypedComboEditor::GetValueAsString() {
  if (text().isEmpty()) return {};
  const TypedValue value = ReadTypedValue();
  return OnDisplayFormat(&value);
}

void TWBTypedComboEditor::SetValueAsString(const QString& value) {
  if (value.isEmpty()) {
    SetText({});
    return;
  }
  const auto scanned = ScanValue(kind_, ToStd(value), CurrentFormat());
  if (!scanned) throw EConvertException(InvalidValueMessage(kind_, ToStd(value)), this);
  WriteTypedValue(*scanned);
}

void TWBTypedComboEditor::SetDefaultValue() { WriteTypedValue(DefaultValue(kind_)); }

TypedValue TWBTypedComboEditor::StepStart() { return StepFallback(kind_); }

void TWBTypedComboEditor::ShowStepped(const TypedValue& value) { WriteTypedValue(value); }

bool TWBTypedComboEditor::KeyDown(QKeyEvent* event) {
  if (!ComboKeys() || isReadOnly() || !isEnabled()) return false;
  if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
  StepKey key;
  switch (event->key()) {
    case Qt::Key_Up:
      key = StepKey::Up;
      break;
    case Qt::Key_Down:
      key = StepKey::Down;
      break;
    case Qt::Key_PageUp:
      key = StepKey::PageUp;
      break;
    case Qt::Key_PageDown:
      key = StepKey::PageDown;
      break;
    default:
      return false;
  }
  if (!HandlesStep(kind_, key)) return false;
  TypedValue start;
  const auto scanned = text().isEmpty() ? std::optional<TypedValue>(TypedValue{}) : ScanValue(kind_, ToStd(text()), CurrentFormat());
  // An empty date or time steps from today or now, an empty number from zero.
  if (scanned && !(text().isEmpty() && (kind_ == ValueKind::Date || kind_ == ValueKind::Time)))
    start = *scanned;
  else
    start = StepStart();
  if (const auto stepped = StepValue(kind_, start, key)) ShowStepped(*stepped);
  selectAll();
  return true;
}

// ---- numeric base ----

TWBNumericEditor::TWBNumericEditor(ValueKind kind, QWidget* parent) : TWBTypedComboEditor(kind, parent) {}
TWBNumericEditor::~TWBNumericEditor() = default;

TWBMemoryType TWBNumericEditor::GetMemoryType() const {
  return ResolveMemoryType(MemoryType, ControllerSettingsOrNull());
}

bool TWBNumericEditor::UsesControllerMemory() const {
  return GetMemoryType() == TWBMemoryType::mtGlobal && GetController();
}

#define KORVANE_MEMORY_ACCESSORS(Name, Type, local)                           \
  Type TWBNumericEditor::GetMemory##Name() {                                  \
    return UsesControllerMemory() ? GetController()->Memory##Name : local;    \
  }                                                                           \
  void TWBNumericEditor::SetMemory##Name(Type value) {                        \
    (UsesControllerMemory() ? GetController()->Memory##Name : local) = value; \
  }
KORVANE_MEMORY_ACCESSORS(Float, double, localFloat_)
KORVANE_MEMORY_ACCESSORS(Currency, std::int64_t, localCurrency_)
KORVANE_MEMORY_ACCESSORS(Integer, std::int32_t, localInteger_)
KORVANE_MEMORY_ACCESSORS(Int64, std::int64_t, localInt64_)
KORVANE_MEMORY_ACCESSORS(Duration, std::int32_t, localDuration_)
#undef KORVANE_MEMORY_ACCESSORS

bool TWBNumericEditor::KeyPress(QKeyEvent* event) {
  const QString typed = event->text();
  if (typed.size() != 1 || !GetDropDown() || isReadOnly() || text().isEmpty()) return false;
  const char c = typed.at(0).toLatin1();
  if (c != '*' && c != '+' && c != '-' && c != '/' && c != '\\') return false;
  const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
  if (caret < text().size()) return false;
  ActivateDropDown(false, c);
  return true;
}

// ---- members ----

TWBFloatEditor::TWBFloatEditor(QWidget* parent) : TWBNumericEditor(ValueKind::Float, parent) {}
TWBFloatEditor::~TWBFloatEditor() = default;

int TWBFloatEditor::GetDecimals() const {
  return ResolveDecimals(DecimalSource, Decimals, ControllerSettingsOrNull(), false);
}

ValueFormat TWBFloatEditor::CurrentFormat() const {
  ValueFormat f;
  f.decimals = GetDecimals();
  return f;
}

double TWBFloatEditor::Value() { return ReadTypedValue().real; }
void TWBFloatEditor::SetValue(double value) { WriteTypedValue({value, 0}); }
float TWBFloatEditor::GetValueAsSingle() { return static_cast<float>(Value()); }
void TWBFloatEditor::SetValueAsSingle(float value) { SetValue(value); }

std::int64_t TWBFloatEditor::GetValueAsCurrency() {
  const double value = Value();
  const auto currency = FloatToCurrency(value);
  if (!currency) throw EConvertException(InvalidValueMessage(ValueKind::Currency, ToStd(text())), this);
  return *currency;
}

void TWBFloatEditor::SetValueAsCurrency(std::int64_t value) { SetValue(static_cast<double>(value) / 10000.0); }

void TWBFloatEditor::ActivateDropDown(bool fMouse, char chActivate) {
  if (!CanDropDown()) return;
  setFocus();
  RunPopup(std::make_unique<TPopupCalculator>(this), fMouse, chActivate);
}

TWBCurrencyEditor::TWBCurrencyEditor(QWidget* parent) : TWBNumericEditor(ValueKind::Currency, parent) {}
TWBCurrencyEditor::~TWBCurrencyEditor() = default;

int TWBCurrencyEditor::GetDecimals() const {
  return ResolveDecimals(DecimalSource, Decimals, ControllerSettingsOrNull(), true);
}

ValueFormat TWBCurrencyEditor::CurrentFormat() const {
  ValueFormat f;
  f.decimals = GetDecimals();
  return f;
}

std::int64_t TWBCurrencyEditor::Value() { return ReadTypedValue().whole; }
void TWBCurrencyEditor::SetValue(std::int64_t value) { WriteTypedValue({0, value}); }
double TWBCurrencyEditor::GetValueAsDouble() { return static_cast<double>(Value()) / 10000.0; }

void TWBCurrencyEditor::SetValueAsDouble(double value) {
  const auto currency = FloatToCurrency(value);
  if (!currency) throw EConvertException(InvalidValueMessage(ValueKind::Currency, std::to_string(value)), this);
  SetValue(*currency);
}

void TWBCurrencyEditor::ActivateDropDown(bool fMouse, char chActivate) {
  if (!CanDropDown()) return;
  setFocus();
  RunPopup(std::make_unique<TPopupCalculator>(this), fMouse, chActivate);
}

TWBDurationEditor::TWBDurationEditor(QWidget* parent) : TWBNumericEditor(ValueKind::Duration, parent) {}
TWBDurationEditor::~TWBDurationEditor() = default;

TWBMinutesFormat TWBDurationEditor::GetMinutesType() const {
  return ResolveMinutesType(MinutesOverride, MinutesType, ControllerSettingsOrNull());
}

ValueFormat TWBDurationEditor::CurrentFormat() const {
  ValueFormat f;
  f.hundredths = GetMinutesType() == TWBMinutesFormat::mfHundredths;
  return f;
}

std::int32_t TWBDurationEditor::Value() { return static_cast<std::int32_t>(ReadTypedValue().whole); }
void TWBDurationEditor::SetValue(std::int32_t minutes) { WriteTypedValue({0, minutes}); }

void TWBDurationEditor::ActivateDropDown(bool fMouse, char chActivate) {
  if (!CanDropDown()) return;
  setFocus();
  RunPopup(std::make_unique<TPopupClockulator>(this), fMouse, chActivate);
}

TWBIntegerEditor::TWBIntegerEditor(QWidget* parent) : TWBNumericEditor(ValueKind::Integer, parent) {}
TWBIntegerEditor::~TWBIntegerEditor() = default;
std::int32_t TWBIntegerEditor::Value() { return static_cast<std::int32_t>(ReadTypedValue().whole); }
void TWBIntegerEditor::SetValue(std::int32_t value) { WriteTypedValue({0, value}); }

void TWBIntegerEditor::ActivateDropDown(bool fMouse, char chActivate) {
  if (!CanDropDown()) return;
  setFocus();
  RunPopup(std::make_unique<TPopupCalculator>(this), fMouse, chActivate);
}

TWBInt64Editor::TWBInt64Editor(QWidget* parent) : TWBNumericEditor(ValueKind::Int64, parent) {}
TWBInt64Editor::~TWBInt64Editor() = default;
std::int64_t TWBInt64Editor::Value() { return ReadTypedValue().whole; }
void TWBInt64Editor::SetValue(std::int64_t value) { WriteTypedValue({0, value}); }

void TWBInt64Editor::ActivateDropDown(bool fMouse, char chActivate) {
  if (!CanDropDown()) return;
  setFocus();
  RunPopup(std::make_unique<TPopupCalculator>(this), fMouse, chActivate);
}

// ---- date ----

TWBDateEditor::TWBDateEditor(QWidget* parent) : TWBTypedComboEditor(ValueKind::Date, parent) {}
TWBDateEditor::~TWBDateEditor() = default;

bool TWBDateEditor::GetShowWeeks() const {
  return ResolveBoolean(ShowWeeks, ControllerSettingsOrNull(), &ControllerSettings::ShowWeeks, true);
}
int TWBDateEditor::GetWeekStartDay() const { return ResolveWeekStart(WeekStart, ControllerSettingsOrNull()); }
TWBWeekMode TWBDateEditor::GetWeekMode() const { return ResolveWeekMode(WeekMode, ControllerSettingsOrNull()); }
TWBDateFormat TWBDateEditor::GetYearFormat() const { return ResolveYearMode(YearMode, ControllerSettingsOrNull()); }
int TWBDateEditor::GetScanFlags() const {
  return ResolveDateScanFlags(InputMode, InputModes, ControllerSettingsOrNull());
}

ValueFormat TWBDateEditor::CurrentFormat() const {
  ValueFormat f;
  f.dateFlags = DateDisplayFlags(GetYearFormat());
  f.scanFlags = GetScanFlags();
  return f;
}

TDateTime TWBDateEditor::Value() { return ReadTypedValue().real; }

void TWBDateEditor::SetValue(TDateTime value) {
  if (value == 0) {
    SetText({});
    return;
  }
  WriteTypedValue({value, 0});
}

void TWBDateEditor::FireGetDayDrawState(TDateTime date, TWBDayType dayType, unsigned& state, TColor& color) {
  if (OnGetDayDrawState)
    OnGetDayDrawState(this, date, dayType, state, color);
  else if (auto* c = GetController(); c && c->OnGetDayDrawState)
    c->OnGetDayDrawState(this, date, dayType, state, color);
}

void TWBDateEditor::FireGetNow(TDateTime& now) {
  if (OnGetNow)
    OnGetNow(this, now);
  else if (auto* c = GetController(); c && c->OnGetNow)
    c->OnGetNow(this, now);
}

void TWBDateEditor::FireGetFirstDayOfYear(TWBWeekStartDay weekStart, int year, TDateTime& first) {
  if (OnGetFirstDayOfYear)
    OnGetFirstDayOfYear(this, weekStart, year, first);
  else if (auto* c = GetController(); c && c->OnGetFirstDayOfYear)
    c->OnGetFirstDayOfYear(this, weekStart, year, first);
}

TypedValue TWBDateEditor::StepStart() {
  TypedValue start = StepFallback(ValueKind::Date);
  FireGetNow(start.real);
  return start;
}

bool TWBDateEditor::KeyPress(QKeyEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier) || (event->key() != Qt::Key_D && event->key() != Qt::Key_T))
    return false;
  if (!GetDropDown() || isReadOnly()) return false;
  WriteTypedValue({Today(), 0});
  selectAll();
  return true;
}

void TWBDateEditor::ActivateDropDown(bool fMouse, char chActivate) {
  if (!CanDropDown()) return;
  setFocus();
  RunPopup(std::make_unique<TPopupCalendar>(this), fMouse, chActivate);
}

// ---- time ----

TWBTimeEditor::TWBTimeEditor(QWidget* parent) : TWBTypedComboEditor(ValueKind::Time, parent) {}
TWBTimeEditor::~TWBTimeEditor() = default;

TWBHoursFormat TWBTimeEditor::GetHoursType() const { return ResolveHoursType(HoursType, ControllerSettingsOrNull()); }
TWBMinutesFormat TWBTimeEditor::GetMinutesType() const {
  return ResolveMinutesType(TWBEditorMinutesFormat::emfDefault, MinutesType, ControllerSettingsOrNull());
}
TWBSecondsFormat TWBTimeEditor::GetSecondsType() const {
  return ResolveSecondsType(SecondsType, ControllerSettingsOrNull());
}

ValueFormat TWBTimeEditor::CurrentFormat() const {
  ValueFormat f;
  f.timePattern = ToStd(Format);
  f.timeFlags = TimeDisplayFlags(GetHoursType(), GetMinutesType(), GetSecondsType());
  return f;
}

TDateTime TWBTimeEditor::Value() { return ReadTypedValue().real; }
void TWBTimeEditor::SetValue(TDateTime value) { SetTime(value); }

void TWBTimeEditor::SetTime(TDateTime value) {
  const TypedValue typed{value, 0};
  AssignText(OnDisplayFormat(&typed));
}

void TWBTimeEditor::FireGetNow(TDateTime& now) {
  if (OnGetNow)
    OnGetNow(this, now);
  else if (auto* c = GetController(); c && c->OnGetNow)
    c->OnGetNow(this, now);
}

TypedValue TWBTimeEditor::StepStart() {
  TypedValue start = StepFallback(ValueKind::Time);
  FireGetNow(start.real);
  return start;
}

void TWBTimeEditor::ShowStepped(const TypedValue& value) { SetTime(TimeOf(value.real)); }

bool TWBTimeEditor::KeyPress(QKeyEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier) || (event->key() != Qt::Key_D && event->key() != Qt::Key_T))
    return false;
  if (!GetDropDown() || isReadOnly()) return false;
  SetTime(TimeOf(Now()));
  selectAll();
  return true;
}

void TWBTimeEditor::ActivateDropDown(bool fMouse, char chActivate) {
  if (!CanDropDown()) return;
  setFocus();
  RunPopup(std::make_unique<TPopupClock>(this), fMouse, chActivate);
}

// ---- mutator ----

namespace {

ValueKind KindOfMode(TWBMutatorMode mode) {
  switch (mode) {
    case TWBMutatorMode::wbmmCurrency:
      return ValueKind::Currency;
    case TWBMutatorMode::wbmmDuration:
      return ValueKind::Duration;
    case TWBMutatorMode::wbmmInteger:
      return ValueKind::Integer;
    case TWBMutatorMode::wbmmInt64:
      return ValueKind::Int64;
    case TWBMutatorMode::wbmmFloat:
      break;
  }
  return ValueKind::Float;
}

constexpr const char* SInvalidType = "The requested type is not supported by the current mutator mode.";

}  // namespace

TWBMutatorEditor::TWBMutatorEditor(QWidget* parent) : TWBNumericEditor(ValueKind::Float, parent) {}
TWBMutatorEditor::~TWBMutatorEditor() = default;

void TWBMutatorEditor::SetMode(TWBMutatorMode mode) {
  mode_ = mode;
  SetKind(KindOfMode(mode));
}

int TWBMutatorEditor::GetFloatDecimals() const {
  return ResolveDecimals(FloatDecimalSource, FloatDecimals, ControllerSettingsOrNull(), false);
}

int TWBMutatorEditor::GetCurrencyDecimals() const {
  return ResolveDecimals(CurrencyDecimalSource, CurrencyDecimals, ControllerSettingsOrNull(), true);
}

TWBMinutesFormat TWBMutatorEditor::GetDurationMinutesType() const {
  return ResolveMinutesType(MinutesOverride, TWBEditorMinutesFormat::emfDefault, ControllerSettingsOrNull());
}

ValueFormat TWBMutatorEditor::CurrentFormat() const {
  ValueFormat f;
  f.decimals = mode_ == TWBMutatorMode::wbmmCurrency ? GetCurrencyDecimals() : GetFloatDecimals();
  f.hundredths = GetDurationMinutesType() == TWBMinutesFormat::mfHundredths;
  return f;
}

void TWBMutatorEditor::Unsupported() { throw EMutatorException(SInvalidType, this); }

double TWBMutatorEditor::GetAsFloat() {
  const TypedValue value = ReadTypedValue();
  if (mode_ == TWBMutatorMode::wbmmFloat) return value.real;
  if (mode_ == TWBMutatorMode::wbmmCurrency) return static_cast<double>(value.whole) / 10000.0;
  Unsupported();
}

void TWBMutatorEditor::SetAsFloat(double value) {
  if (mode_ == TWBMutatorMode::wbmmFloat) return WriteTypedValue({value, 0});
  if (mode_ != TWBMutatorMode::wbmmCurrency) Unsupported();
  const auto currency = FloatToCurrency(value);
  if (!currency) throw EConvertException(InvalidValueMessage(ValueKind::Currency, std::to_string(value)), this);
  WriteTypedValue({0, *currency});
}

std::int64_t TWBMutatorEditor::GetAsCurrency() {
  const TypedValue value = ReadTypedValue();
  if (mode_ == TWBMutatorMode::wbmmCurrency) return value.whole;
  if (mode_ != TWBMutatorMode::wbmmFloat) Unsupported();
  const auto currency = FloatToCurrency(value.real);
  if (!currency) throw EConvertException(InvalidValueMessage(ValueKind::Currency, ToStd(text())), this);
  return *currency;
}

void TWBMutatorEditor::SetAsCurrency(std::int64_t value) {
  if (mode_ == TWBMutatorMode::wbmmCurrency) return WriteTypedValue({0, value});
  if (mode_ != TWBMutatorMode::wbmmFloat) Unsupported();
  WriteTypedValue({static_cast<double>(value) / 10000.0, 0});
}

std::int32_t TWBMutatorEditor::GetAsDuration() {
  const TypedValue value = ReadTypedValue();
  if (mode_ != TWBMutatorMode::wbmmDuration) Unsupported();
  return static_cast<std::int32_t>(value.whole);
}

void TWBMutatorEditor::SetAsDuration(std::int32_t value) {
  if (mode_ != TWBMutatorMode::wbmmDuration) Unsupported();
  WriteTypedValue({0, value});
}

std::int32_t TWBMutatorEditor::GetAsInteger() {
  const TypedValue value = ReadTypedValue();
  if (mode_ != TWBMutatorMode::wbmmInteger && mode_ != TWBMutatorMode::wbmmInt64) Unsupported();
  return static_cast<std::int32_t>(value.whole);
}

void TWBMutatorEditor::SetAsInteger(std::int32_t value) {
  if (mode_ != TWBMutatorMode::wbmmInteger && mode_ != TWBMutatorMode::wbmmInt64) Unsupported();
  WriteTypedValue({0, value});
}

std::int64_t TWBMutatorEditor::GetAsInt64() {
  const TypedValue value = ReadTypedValue();
  if (mode_ != TWBMutatorMode::wbmmInteger && mode_ != TWBMutatorMode::wbmmInt64) Unsupported();
  return value.whole;
}

void TWBMutatorEditor::SetAsInt64(std::int64_t value) {
  if (mode_ == TWBMutatorMode::wbmmInteger) return WriteTypedValue({0, static_cast<std::int32_t>(value)});
  if (mode_ != TWBMutatorMode::wbmmInt64) Unsupported();
  WriteTypedValue({0, value});
}

void TWBMutatorEditor::ActivateDropDown(bool fMouse, char chActivate) {
  if (!CanDropDown()) return;
  setFocus();
  if (mode_ == TWBMutatorMode::wbmmDuration)
    RunPopup(std::make_unique<TPopupClockulator>(this), fMouse, chActivate);
  else
    RunPopup(std::make_unique<TPopupCalculator>(this), fMouse, chActivate);
}

}  // namespace korvane::components
