#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "components/core/editor_settings.h"
#include "foundation/core/api.h"

// The calculator and the clockulator without their key pads: the entry, its
// sign, the accumulator, the pending operation, the error state and the
// memory keys. Every result is shown as text (the editor is the display).
// Results that leave their type's range enter the error state, as a division
// by zero does.

namespace korvane::components {

/// Key numbers of the pads.
enum CalculatorKey : int {
  ckDigit0 = 1,  // ckDigit0 + n is digit n
  ckDecimal = 11,
  ckDivide = 12,
  ckMultiply = 13,
  ckAdd = 14,
  ckSubtract = 15,
  ckEqual = 16,
  ckNegate = 17,
  ckMemoryClear = 18,
  ckMemoryRecall = 19,
  ckMemorySubtract = 20,
  ckMemoryAdd = 21,
  ckClear = 22,
  ckBack = 23,
  ckColon = 24,
};

/// The labels of keys 1..24; key 23 is the back arrow.
KORVANE_API const char* CalculatorKeyLabel(int key);

/// The register the memory keys work on, per value type; the editor decides
/// whether it is its own or its controller's.
class KORVANE_API ICalculatorMemory {
 public:
  virtual ~ICalculatorMemory();
  virtual double GetMemoryFloat() = 0;
  virtual void SetMemoryFloat(double value) = 0;
  virtual std::int64_t GetMemoryCurrency() = 0;
  virtual void SetMemoryCurrency(std::int64_t value) = 0;
  virtual std::int32_t GetMemoryInteger() = 0;
  virtual void SetMemoryInteger(std::int32_t value) = 0;
  virtual std::int64_t GetMemoryInt64() = 0;
  virtual void SetMemoryInt64(std::int64_t value) = 0;
  virtual std::int32_t GetMemoryDuration() = 0;
  virtual void SetMemoryDuration(std::int32_t value) = 0;
};

/// The caption the display shows in the error state.
inline constexpr std::string_view SMsgDlgError = "Error";

class KORVANE_API CalculatorEngine {
 public:
  enum class Kind { Float, Currency, Integer, Int64, Duration };
  enum class Outcome { Continue, Accept };

  /// A calculator of a mode.
  CalculatorEngine(TWBCalculatorMode mode, ICalculatorMemory& memory);
  /// A clockulator: `minutesType` answers the owner's minutes form,
  /// `setMinutesOverride` switches it when ":" or "." is typed.
  CalculatorEngine(ICalculatorMemory& memory, std::function<TWBMinutesFormat()> minutesType,
                   std::function<void(TWBMinutesFormat)> setMinutesOverride);

  /// Takes the editor's text (its locale form) as the first operand and the
  /// activating character as the pending operation.
  void Initialize(std::string_view editorText, char activating);
  /// Performs a key; "=" answers Accept unless it failed.
  Outcome Press(int key);
  /// The key a typed character stands for; 0 after a beep (refused character).
  int KeyForChar(char c, bool ctrl) const;
  /// Whether a key can be used at all ("." is disabled in the integer modes).
  bool KeyEnabled(int key) const;

  Kind GetKind() const { return kind_; }
  const std::string& Display() const { return display_; }
  bool InError() const { return error_; }
  double FloatValue() const { return floatValue_; }
  /// Currency (scaled), integers and minutes.
  std::int64_t WholeValue() const { return wholeValue_; }
  int PendingOperation() const { return pending_; }
  const std::string& Entry() const { return entry_; }

 private:
  struct Number {
    double real = 0;
    std::int64_t whole = 0;
  };
  bool IntegerMode() const { return kind_ == Kind::Integer || kind_ == Kind::Int64; }
  bool Scan(std::string_view simple, Number& out) const;
  bool ToLocaleSimple(std::string_view simple, std::string& out) const;
  bool FormatLocaleSimple(const Number& value, std::string& out) const;
  Number Accumulator() const;
  void SetAccumulator(const Number& value);
  Number Combine(const Number& a, const Number& b, int operation) const;
  bool FitsKind(std::int64_t value) const;
  std::string SignedEntry() const;
  bool UpdateDisplayValue(const std::string& previous);
  void PerformCalculation();
  void ShowAccumulator();
  void MemoryRecall();
  void MemoryAddOrSubtract(int sign);
  Number MemoryValue() const;
  void SetMemoryValue(const Number& value);
  bool Hundredths() const;

  Kind kind_;
  ICalculatorMemory& memory_;
  std::function<TWBMinutesFormat()> minutesType_;
  std::function<void(TWBMinutesFormat)> setMinutesOverride_;
  std::string display_;
  std::string entry_;
  bool negative_ = false;
  bool newEntry_ = false;
  bool error_ = false;
  int pending_ = 0;  // 0 none, 1 add, 2 subtract, 3 multiply, 4 divide
  double floatValue_ = 0;
  std::int64_t wholeValue_ = 0;
};

}  // namespace korvane::components
