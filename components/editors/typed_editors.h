#pragma once
#include <cstdint>

#include "components/core/calculator_engine.h"
#include "components/core/value_rules.h"
#include "components/editors/combo_editor.h"

namespace korvane::components {

/// The typed editors' shared rules: the value lives only as text, scanned on
/// every read and formatted on every write, by the kind's rules.
class KORVANE_API TWBTypedComboEditor : public TWBCustomComboEditor {
  Q_OBJECT

 public:
  TWBTypedComboEditor(ValueKind kind, QWidget* parent);
  ~TWBTypedComboEditor() override;

  ValueKind Kind() const { return kind_; }
  /// The resolved settings the kind formats and scans with.
  virtual ValueFormat CurrentFormat() const = 0;

  /// The value of the text: zero for an empty text; EConvertException when it does not scan.
  TypedValue ReadTypedValue();
  /// Shows the value formatted (without canonicalising again).
  void WriteTypedValue(const TypedValue& value);

  void OnSetText(QString& text) override;
  void OnCanonicalize() override;
  /// `value` points to a TypedValue.
  QString OnDisplayFormat(const void* value) override;
  QString GetValueAsString() override;
  void SetValueAsString(const QString& text) override;
  void SetDefaultValue() override;

 protected:
  bool KeyDown(QKeyEvent* event) override;
  /// Where a stepping key starts when the text does not scan.
  virtual TypedValue StepStart();
  /// Shows a stepped value; the time editor assigns through its clock rule.
  virtual void ShowStepped(const TypedValue& value);

 protected:
  void SetKind(ValueKind kind) { kind_ = kind; }

 private:
  ValueKind kind_;
};

/// The editors whose popup has a memory register (calculator, clockulator).
class KORVANE_API TWBNumericEditor : public TWBTypedComboEditor, public ICalculatorMemory {
  Q_OBJECT

 public:
  TWBNumericEditor(ValueKind kind, QWidget* parent);
  ~TWBNumericEditor() override;

  TWBEditorMemoryType MemoryType = TWBEditorMemoryType::emtDefault;
  TWBMemoryType GetMemoryType() const;
  /// Global memory without a controller uses the editor's own register.
  bool UsesControllerMemory() const;

  double GetMemoryFloat() override;
  void SetMemoryFloat(double value) override;
  std::int64_t GetMemoryCurrency() override;
  void SetMemoryCurrency(std::int64_t value) override;
  std::int32_t GetMemoryInteger() override;
  void SetMemoryInteger(std::int32_t value) override;
  std::int64_t GetMemoryInt64() override;
  void SetMemoryInt64(std::int64_t value) override;
  std::int32_t GetMemoryDuration() override;
  void SetMemoryDuration(std::int32_t value) override;
  bool IsMemoryStored() const { return GetMemoryType() == TWBMemoryType::mtLocal; }
  /// How durations show (the clockulator writes in this form), and its switch.
  virtual TWBMinutesFormat DurationMinutesType() const { return TWBMinutesFormat::mfMinutes; }
  virtual void SetMinutesOverride(TWBEditorMinutesFormat) {}

 protected:
  /// "*", "+", "-", "/" and "\" at the end of the text open the popup with that operation.
  bool KeyPress(QKeyEvent* event) override;

 private:
  double localFloat_ = 0;
  std::int64_t localCurrency_ = 0;
  std::int32_t localDuration_ = 0;
  std::int64_t localInt64_ = 0;
  std::int32_t localInteger_ = 0;
};

class KORVANE_API TWBFloatEditor : public TWBNumericEditor {
  Q_OBJECT

 public:
  explicit TWBFloatEditor(QWidget* parent = nullptr);
  ~TWBFloatEditor() override;
  int Decimals = 2;
  TWBExtendedFractionDigits DecimalSource = TWBExtendedFractionDigits::wbefdDefault;
  int GetDecimals() const;
  bool IsDecimalsStored() const { return DecimalSource == TWBExtendedFractionDigits::wbefdSpecific; }

  double Value();
  void SetValue(double value);
  float GetValueAsSingle();
  void SetValueAsSingle(float value);
  double GetValueAsDouble() { return Value(); }
  void SetValueAsDouble(double value) { SetValue(value); }
  double GetValueAsReal() { return Value(); }
  void SetValueAsReal(double value) { SetValue(value); }
  /// Ten-thousandths, halves to even; EConvertException outside the currency range.
  std::int64_t GetValueAsCurrency();
  void SetValueAsCurrency(std::int64_t value);

  ValueFormat CurrentFormat() const override;
  void ActivateDropDown(bool fMouse, char chActivate) override;
};

class KORVANE_API TWBCurrencyEditor : public TWBNumericEditor {
  Q_OBJECT

 public:
  explicit TWBCurrencyEditor(QWidget* parent = nullptr);
  ~TWBCurrencyEditor() override;
  int Decimals = 2;
  TWBExtendedFractionDigits DecimalSource = TWBExtendedFractionDigits::wbefdDefault;
  int GetDecimals() const;
  bool IsDecimalsStored() const { return DecimalSource == TWBExtendedFractionDigits::wbefdSpecific; }

  /// Scaled by 10000.
  std::int64_t Value();
  void SetValue(std::int64_t value);
  double GetValueAsDouble();
  void SetValueAsDouble(double value);
  double GetValueAsExtended() { return GetValueAsDouble(); }
  void SetValueAsExtended(double value) { SetValueAsDouble(value); }

  ValueFormat CurrentFormat() const override;
  void ActivateDropDown(bool fMouse, char chActivate) override;
};

class KORVANE_API TWBDurationEditor : public TWBNumericEditor {
  Q_OBJECT

 public:
  explicit TWBDurationEditor(QWidget* parent = nullptr);
  ~TWBDurationEditor() override;
  TWBEditorMinutesFormat MinutesType = TWBEditorMinutesFormat::emfDefault;
  /// Set by the clockulator for the form the user typed.
  TWBEditorMinutesFormat MinutesOverride = TWBEditorMinutesFormat::emfDefault;
  TWBMinutesFormat GetMinutesType() const;
  TWBMinutesFormat DurationMinutesType() const override { return GetMinutesType(); }
  void SetMinutesOverride(TWBEditorMinutesFormat value) override { MinutesOverride = value; }

  std::int32_t Value();
  void SetValue(std::int32_t minutes);
  std::int32_t GetValueAsMinutes() { return Value(); }
  void SetValueAsMinutes(std::int32_t minutes) { SetValue(minutes); }

  ValueFormat CurrentFormat() const override;
  void ActivateDropDown(bool fMouse, char chActivate) override;
};

class KORVANE_API TWBIntegerEditor : public TWBNumericEditor {
  Q_OBJECT

 public:
  explicit TWBIntegerEditor(QWidget* parent = nullptr);
  ~TWBIntegerEditor() override;
  std::int32_t Value();
  void SetValue(std::int32_t value);
  std::int64_t GetValueAsInt64() { return Value(); }
  void SetValueAsInt64(std::int64_t value) { SetValue(static_cast<std::int32_t>(value)); }

  ValueFormat CurrentFormat() const override { return {}; }
  void ActivateDropDown(bool fMouse, char chActivate) override;
};

class KORVANE_API TWBInt64Editor : public TWBNumericEditor {
  Q_OBJECT

 public:
  explicit TWBInt64Editor(QWidget* parent = nullptr);
  ~TWBInt64Editor() override;
  std::int64_t Value();
  void SetValue(std::int64_t value);
  std::int32_t GetValueAsInteger() { return static_cast<std::int32_t>(Value()); }
  void SetValueAsInteger(std::int32_t value) { SetValue(value); }

  ValueFormat CurrentFormat() const override { return {}; }
  void ActivateDropDown(bool fMouse, char chActivate) override;
};

class KORVANE_API TWBDateEditor : public TWBTypedComboEditor {
  Q_OBJECT

 public:
  explicit TWBDateEditor(QWidget* parent = nullptr);
  ~TWBDateEditor() override;
  TWBMemoryType InputMode = TWBMemoryType::mtGlobal;
  unsigned InputModes = wbdifAll;
  TWBBooleanType ShowWeeks = TWBBooleanType::btDefault;
  TWBEditorWeekMode WeekMode = TWBEditorWeekMode::ewmDefault;
  TWBEditorWeekStartDay WeekStart = TWBEditorWeekStartDay::ewsdDefault;
  TWBEditorDateFormat YearMode = TWBEditorDateFormat::wbedfDefault;
  TOnGetDayDrawState OnGetDayDrawState;
  TOnGetNow OnGetNow;
  TOnGetFirstDayOfYear OnGetFirstDayOfYear;

  /// The date 0 for an empty editor; writing 0 empties it.
  TDateTime Value();
  void SetValue(TDateTime value);

  bool GetShowWeeks() const;
  int GetWeekStartDay() const;
  TWBWeekMode GetWeekMode() const;
  TWBDateFormat GetYearFormat() const;
  int GetScanFlags() const;
  void FireGetDayDrawState(TDateTime date, TWBDayType dayType, unsigned& state, TColor& color);
  void FireGetNow(TDateTime& now);
  void FireGetFirstDayOfYear(TWBWeekStartDay weekStart, int year, TDateTime& first);

  ValueFormat CurrentFormat() const override;
  void ActivateDropDown(bool fMouse, char chActivate) override;

 protected:
  bool KeyPress(QKeyEvent* event) override;
  TypedValue StepStart() override;
};

class KORVANE_API TWBTimeEditor : public TWBTypedComboEditor {
  Q_OBJECT

 public:
  explicit TWBTimeEditor(QWidget* parent = nullptr);
  ~TWBTimeEditor() override;
  TWBEditorHoursFormat HoursType = TWBEditorHoursFormat::ehfDefault;
  TWBEditorMinutesFormat MinutesType = TWBEditorMinutesFormat::emfDefault;
  TWBEditorSecondsFormat SecondsType = TWBEditorSecondsFormat::wbesfDefault;
  QString Format;
  TOnGetNow OnGetNow;

  TDateTime Value();
  void SetValue(TDateTime value);
  /// Formats and assigns through the Text rule (the clock popup's way).
  void SetTime(TDateTime value);
  TWBHoursFormat GetHoursType() const;
  TWBMinutesFormat GetMinutesType() const;
  TWBSecondsFormat GetSecondsType() const;
  void FireGetNow(TDateTime& now);

  ValueFormat CurrentFormat() const override;
  void ActivateDropDown(bool fMouse, char chActivate) override;

 protected:
  bool KeyPress(QKeyEvent* event) override;
  TypedValue StepStart() override;
  void ShowStepped(const TypedValue& value) override;
};

/// One number whose type the Mode chooses at run time.
class KORVANE_API TWBMutatorEditor : public TWBNumericEditor {
  Q_OBJECT

 public:
  explicit TWBMutatorEditor(QWidget* parent = nullptr);
  ~TWBMutatorEditor() override;

  TWBMutatorMode Mode() const { return mode_; }
  /// Changes the type only: the text stays and is read by the new mode.
  void SetMode(TWBMutatorMode mode);
  int FloatDecimals = 2;
  int CurrencyDecimals = 2;
  TWBExtendedFractionDigits FloatDecimalSource = TWBExtendedFractionDigits::wbefdDefault;
  TWBExtendedFractionDigits CurrencyDecimalSource = TWBExtendedFractionDigits::wbefdDefault;
  TWBEditorMinutesFormat MinutesOverride = TWBEditorMinutesFormat::emfDefault;
  int GetFloatDecimals() const;
  int GetCurrencyDecimals() const;
  TWBMinutesFormat GetDurationMinutesType() const;
  TWBMinutesFormat DurationMinutesType() const override { return GetDurationMinutesType(); }
  void SetMinutesOverride(TWBEditorMinutesFormat value) override { MinutesOverride = value; }

  // Reads scan by the mode and raise EConvertException for bad text, then
  // EMutatorException for a type the mode does not hold.
  double GetAsFloat();
  void SetAsFloat(double value);
  std::int64_t GetAsCurrency();
  void SetAsCurrency(std::int64_t value);
  std::int32_t GetAsDuration();
  void SetAsDuration(std::int32_t value);
  std::int32_t GetAsInteger();
  void SetAsInteger(std::int32_t value);
  std::int64_t GetAsInt64();
  void SetAsInt64(std::int64_t value);
  std::int32_t GetValueAsMinutes() { return GetAsDuration(); }
  void SetValueAsMinutes(std::int32_t value) { SetAsDuration(value); }

  ValueFormat CurrentFormat() const override;
  bool ComboKeys() const override { return false; }
  QString GetValueAsString() override { return {}; }
  void SetValueAsString(const QString&) override {}
  void ActivateDropDown(bool fMouse, char chActivate) override;

 private:
  [[noreturn]] void Unsupported();
  TWBMutatorMode mode_ = TWBMutatorMode::wbmmFloat;
};

}  // namespace korvane::components
