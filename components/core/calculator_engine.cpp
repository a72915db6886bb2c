#include "components/core/calculator_engine.h"

#include <cmath>
#include <limits>
#include <utility>

#include "components/core/ui_ground.h"
#include "foundation/time/duration_text.h"
#include "foundation/text/number_text.h"

namespace korvane::components {

namespace {

// An arithmetic or conversion failure inside a key: the error state.
struct MathError {};

const char* const kLabels[24] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "/",
                                 "*", "+", "-", "=", "\xC2\xB1", "MC", "MR", "M-", "M+", "C", "\xE2\x86\x90", ":"};

// The operation keys 12..15 (divide, multiply, add, subtract) stand for.
constexpr int kOperationMap[4] = {4, 3, 1, 2};

int OperationOfChar(char c) {
  switch (c) {
    case '+':
      return 1;
    case '-':
      return 2;
    case '*':
      return 3;
    case '/':
    case '\\':
      return 4;
    default:
      return 0;
  }
}

bool WholeText(std::string_view text, int pos) { return static_cast<std::size_t>(pos - 1) == text.size(); }

// Rounds n / d to the nearest integer, halves to even.
__int128 DivideRounded(__int128 n, __int128 d) {
  __int128 q = n / d;
  const __int128 r = n % d;
  const __int128 twice = (r < 0 ? -r : r) * 2;
  const __int128 absD = d < 0 ? -d : d;
  if (twice > absD || (twice == absD && (q % 2 != 0))) q += ((n < 0) != (d < 0)) ? -1 : 1;
  return q;
}

}  // namespace

const char* CalculatorKeyLabel(int key) { return key >= 1 && key <= 24 ? kLabels[key - 1] : ""; }

ICalculatorMemory::~ICalculatorMemory() = default;

CalculatorEngine::CalculatorEngine(TWBCalculatorMode mode, ICalculatorMemory& memory)
    : kind_(static_cast<Kind>(static_cast<int>(mode))), memory_(memory) {}

CalculatorEngine::CalculatorEngine(ICalculatorMemory& memory, std::function<TWBMinutesFormat()> minutesType,
                                   std::function<void(TWBMinutesFormat)> setMinutesOverride)
    : kind_(Kind::Duration),
      memory_(memory),
      minutesType_(std::move(minutesType)),
      setMinutesOverride_(std::move(setMinutesOverride)) {}

bool CalculatorEngine::Hundredths() const {
  return minutesType_ && minutesType_() == TWBMinutesFormat::mfHundredths;
}

bool CalculatorEngine::Scan(std::string_view simple, Number& out) const {
  if (simple.empty()) return false;
  int pos = 1;
  bool ok = false;
  switch (kind_) {
    case Kind::Float:
      ok = ScanSimpleExtended(simple, pos, out.real);
      break;
    case Kind::Currency:
      ok = ScanSimpleCurrency(simple, pos, out.whole);
      break;
    case Kind::Integer: {
      std::int32_t v = 0;
      ok = ScanSimpleInteger(simple, pos, v);
      out.whole = v;
      break;
    }
    case Kind::Int64:
      ok = ScanSimpleInt64(simple, pos, out.whole);
      break;
    case Kind::Duration: {
      TDURATION v = 0;
      ok = ScanSimpleDuration(simple, pos, v);
      out.whole = v;
      break;
    }
  }
  return ok && WholeText(simple, pos);
}

bool CalculatorEngine::ToLocaleSimple(std::string_view simple, std::string& out) const {
  out.clear();
  switch (kind_) {
    case Kind::Float:
      return SimpleExtendedToLocaleSimple(simple, out);
    case Kind::Currency:
      return SimpleCurrencyToLocaleSimple(simple, out);
    case Kind::Integer:
      return SimpleIntegerToLocaleSimple(simple, out);
    case Kind::Int64:
      return SimpleInt64ToLocaleSimple(simple, out);
    case Kind::Duration:
      return SimpleDurationToLocaleSimple(simple, out);
  }
  return false;
}

bool CalculatorEngine::FormatLocaleSimple(const Number& value, std::string& out) const {
  switch (kind_) {
    case Kind::Float:
      return LocaleSimpleExtendedFormat(value.real, out);
    case Kind::Currency:
      return LocaleSimpleCurrencyFormat(value.whole, out);
    case Kind::Integer:
      return LocaleSimpleIntegerFormat(static_cast<std::int32_t>(value.whole), out);
    case Kind::Int64:
      return LocaleSimpleInt64Format(value.whole, out);
    case Kind::Duration:
      return LocaleSimpleDurationFormat(static_cast<TDURATION>(value.whole), out, Hundredths() ? dfHundredths : 0);
  }
  return false;
}

CalculatorEngine::Number CalculatorEngine::Accumulator() const { return {floatValue_, wholeValue_}; }

void CalculatorEngine::SetAccumulator(const Number& value) {
  floatValue_ = value.real;
  wholeValue_ = value.whole;
}

bool CalculatorEngine::FitsKind(std::int64_t value) const {
  if (kind_ == Kind::Integer || kind_ == Kind::Duration)
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
  return true;
}

CalculatorEngine::Number CalculatorEngine::Combine(const Number& a, const Number& b, int operation) const {
  Number r;
  if (kind_ == Kind::Float) {
    switch (operation) {
      case 1:
        r.real = a.real + b.real;
        break;
      case 2:
        r.real = a.real - b.real;
        break;
      case 3:
        r.real = a.real * b.real;
        break;
      default:
        if (b.real == 0) throw MathError{};
        r.real = a.real / b.real;
        break;
    }
    if (!std::isfinite(r.real)) throw MathError{};
    return r;
  }
  const __int128 x = a.whole, y = b.whole;
  __int128 result = 0;
  const bool currency = kind_ == Kind::Currency;
  switch (operation) {
    case 1:
      result = x + y;
      break;
    case 2:
      result = x - y;
      break;
    case 3:
      result = currency ? DivideRounded(x * y, 10000) : x * y;
      break;
    default:
      if (y == 0) throw MathError{};
      result = currency ? DivideRounded(x * 10000, y) : x / y;
      break;
  }
  if (result > std::numeric_limits<std::int64_t>::max() || result < std::numeric_limits<std::int64_t>::min())
    throw MathError{};
  r.whole = static_cast<std::int64_t>(result);
  if (!FitsKind(r.whole)) throw MathError{};
  return r;
}

std::string CalculatorEngine::SignedEntry() const { return negative_ ? "-" + entry_ : entry_; }

void CalculatorEngine::Initialize(std::string_view editorText, char activating) {
  entry_.clear();
  negative_ = false;
  newEntry_ = false;
  error_ = false;
  Number value;
  int pos = 1;
  bool ok = false;
  switch (kind_) {
    case Kind::Float:
      ok = ScanExtended(editorText, pos, value.real);
      break;
    case Kind::Currency:
      ok = ScanCurrency(editorText, pos, value.whole);
      break;
    case Kind::Integer: {
      std::int32_t v = 0;
      ok = ScanInteger(editorText, pos, v);
      value.whole = v;
      break;
    }
    case Kind::Int64:
      ok = ScanInt64(editorText, pos, value.whole);
      break;
    case Kind::Duration: {
      TDURATION v = 0;
      ok = ScanDuration(editorText, pos, v, 0);
      value.whole = v;
      break;
    }
  }
  if (!ok) value = {};
  SetAccumulator(value);
  if (!FormatLocaleSimple(value, display_)) display_ = std::string(SMsgDlgError);
  pending_ = OperationOfChar(activating);
}

bool CalculatorEngine::UpdateDisplayValue(const std::string& previous) {
  const std::string text = SignedEntry();
  Number scanned;
  if (text.empty() || Scan(text, scanned)) {
    if (!ToLocaleSimple(text, display_)) throw MathError{};
    return true;
  }
  Beep();
  entry_ = previous;
  return false;
}

void CalculatorEngine::ShowAccumulator() {
  std::string text;
  if (!FormatLocaleSimple(Accumulator(), text)) throw MathError{};
  negative_ = false;
  display_ = text;
}

void CalculatorEngine::PerformCalculation() {
  if (entry_.empty()) return;
  Number operand;
  if (!Scan(SignedEntry(), operand)) throw MathError{};
  SetAccumulator(pending_ == 0 ? operand : Combine(Accumulator(), operand, pending_));
  ShowAccumulator();
}

CalculatorEngine::Number CalculatorEngine::MemoryValue() const {
  Number value;
  switch (kind_) {
    case Kind::Float:
      value.real = memory_.GetMemoryFloat();
      break;
    case Kind::Currency:
      value.whole = memory_.GetMemoryCurrency();
      break;
    case Kind::Integer:
      value.whole = memory_.GetMemoryInteger();
      break;
    case Kind::Int64:
      value.whole = memory_.GetMemoryInt64();
      break;
    case Kind::Duration:
      value.whole = memory_.GetMemoryDuration();
      break;
  }
  return value;
}

void CalculatorEngine::SetMemoryValue(const Number& value) {
  switch (kind_) {
    case Kind::Float:
      memory_.SetMemoryFloat(value.real);
      break;
    case Kind::Currency:
      memory_.SetMemoryCurrency(value.whole);
      break;
    case Kind::Integer:
      memory_.SetMemoryInteger(static_cast<std::int32_t>(value.whole));
      break;
    case Kind::Int64:
      memory_.SetMemoryInt64(value.whole);
      break;
    case Kind::Duration:
      memory_.SetMemoryDuration(static_cast<std::int32_t>(value.whole));
      break;
  }
}

void CalculatorEngine::MemoryRecall() {
  const Number memory = MemoryValue();
  const std::string previous = entry_;
  Number magnitude = memory;
  if (kind_ == Kind::Float) {
    negative_ = memory.real < 0;
    magnitude.real = std::fabs(memory.real);
  } else {
    negative_ = memory.whole < 0;
    if (memory.whole == std::numeric_limits<std::int64_t>::min()) throw MathError{};
    magnitude.whole = memory.whole < 0 ? -memory.whole : memory.whole;
  }
  // The entry is kept in the simple form, so the magnitude is written without the locale.
  std::string simple;
  if (kind_ == Kind::Float) {
    if (!SimpleExtendedFormat(magnitude.real, simple)) throw MathError{};
  } else if (kind_ == Kind::Currency) {
    SimpleCurrencyFormat(magnitude.whole, simple);
  } else if (kind_ == Kind::Duration) {
    SimpleDurationFormat(static_cast<TDURATION>(magnitude.whole), simple, Hundredths() ? dfHundredths : 0);
  } else {
    SimpleInt64Format(magnitude.whole, simple);
  }
  entry_ = simple;
  UpdateDisplayValue(previous);
}

void CalculatorEngine::MemoryAddOrSubtract(int sign) {
  Number operand = Accumulator();
  if (!entry_.empty() && !Scan(SignedEntry(), operand)) throw MathError{};
  SetMemoryValue(Combine(MemoryValue(), operand, sign > 0 ? 1 : 2));
  newEntry_ = true;
}

CalculatorEngine::Outcome CalculatorEngine::Press(int key) {
  Outcome outcome = Outcome::Continue;
  try {
    if (key == ckMemoryClear) {
      SetMemoryValue({});
    } else if (key == ckMemoryRecall) {
      error_ = false;
      MemoryRecall();
    } else if (key == ckClear) {
      error_ = false;
      if (!entry_.empty()) {
        entry_.clear();
        negative_ = false;
      } else {
        SetAccumulator({});
        pending_ = 0;
      }
      UpdateDisplayValue(entry_);
    }
    if (error_) {
      Beep();
      return outcome;
    }
    const std::string previous = entry_;
    if (key >= ckDigit0 && key <= ckDigit0 + 9) {
      if (newEntry_) {
        entry_.clear();
        negative_ = false;
      }
      entry_ += static_cast<char>('0' + key - ckDigit0);
      UpdateDisplayValue(previous);
    } else if (key == ckDecimal || key == ckColon) {
      const char mark = key == ckDecimal ? '.' : ':';
      if ((key == ckDecimal && IntegerMode()) || (key == ckColon && kind_ != Kind::Duration) ||
          entry_.find(mark) != std::string::npos) {
        Beep();
        return outcome;
      }
      if (setMinutesOverride_)
        setMinutesOverride_(key == ckDecimal ? TWBMinutesFormat::mfHundredths : TWBMinutesFormat::mfMinutes);
      entry_ += mark;
      UpdateDisplayValue(previous);
    } else if (key >= ckDivide && key <= ckSubtract) {
      PerformCalculation();
      pending_ = kOperationMap[key - ckDivide];
      entry_.clear();
    } else if (key == ckEqual) {
      PerformCalculation();
      outcome = Outcome::Accept;
    } else if (key == ckNegate) {
      if (entry_.empty()) {
        Beep();
        return outcome;
      }
      negative_ = !negative_;
      if (!UpdateDisplayValue(previous)) negative_ = !negative_;
    } else if (key == ckMemorySubtract || key == ckMemoryAdd) {
      MemoryAddOrSubtract(key == ckMemoryAdd ? 1 : -1);
    } else if (key == ckBack) {
      if (entry_.empty()) {
        Beep();
        return outcome;
      }
      if (entry_.size() == 1) {
        const bool sign = negative_;
        negative_ = false;
        entry_.clear();
        if (!UpdateDisplayValue(previous)) negative_ = sign;
      } else {
        entry_.pop_back();
        UpdateDisplayValue(previous);
      }
    }
    if (key != ckMemorySubtract && key != ckMemoryAdd) newEntry_ = false;
  } catch (const MathError&) {
    display_ = std::string(SMsgDlgError);
    error_ = true;
    outcome = Outcome::Continue;
  }
  return outcome;
}

int CalculatorEngine::KeyForChar(char c, bool ctrl) const {
  if (c >= '0' && c <= '9') return ckDigit0 + (c - '0');
  switch (c) {
    case '\b':
      return ckBack;
    case '\r':
    case '\n':
    case '=':
      return ckEqual;
    case '*':
      return ckMultiply;
    case '+':
      return ckAdd;
    case '-':
      return ctrl ? ckNegate : ckSubtract;
    case '/':
    case '\\':
      return ckDivide;
    case 'C':
    case 'c':
      return ckClear;
    case '.':
    case ',':
      if (IntegerMode()) break;
      return ckDecimal;
    case ':':
      if (kind_ != Kind::Duration) break;
      return ckColon;
    default:
      break;
  }
  Beep();
  return 0;
}

bool CalculatorEngine::KeyEnabled(int key) const {
  if (key == ckDecimal) return !IntegerMode();
  if (key == ckColon) return kind_ == Kind::Duration;
  return key >= 1 && key <= 23;
}

}  // namespace korvane::components
