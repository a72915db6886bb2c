#include "foundation/core/variant.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/sql/canonical_date.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/locale_settings.h"
#include "foundation/text/text.h"

namespace korvane {

struct Variant::Payload {
  std::vector<std::uint8_t> bytes;
  std::vector<Variant> elements;
};

namespace {

[[noreturn]] void CastError(VarType from, VarType to) {
  throw EConvertError(
      Format("Could not convert variant of type (%s) into type (%s)", VarTypeName(from), VarTypeName(to)));
}

[[noreturn]] void OverflowError(VarType from, VarType to) {
  throw EConvertError(
      Format("Overflow while converting variant of type (%s) into type (%s)", VarTypeName(from), VarTypeName(to)));
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool ParseInt64(std::string_view text, std::int64_t& out) {
  text = TrimSpaces(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// A decimal number with the locale's decimal separator and an optional exponent.
bool ParseDouble(std::string_view text, double& out) {
  text = TrimSpaces(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char separator = CurrentLocale()->DecimalSeparator;
  std::string normalized(text);
  for (char& c : normalized) {
    if (c == separator) {
      c = '.';
    } else if (c == '.' && separator != '.') {
      return false;
    } else if (!(c >= '0' && c <= '9') && c != '-' && c != '+' && c != 'e' && c != 'E') {
      return false;  // no inf, nan or hexadecimal forms
    }
  }
  const auto [end, ec] = std::from_chars(normalized.data(), normalized.data() + normalized.size(), out);
  return ec == std::errc() && end == normalized.data() + normalized.size() && std::isfinite(out);
}

// Round half to even, as the platform does when a number loses its fraction.
bool RoundToInt64(double value, std::int64_t& out) {
  if (!std::isfinite(value)) return false;
  const double rounded = std::nearbyint(value);
  if (rounded < -9.2233720368547758e18 || rounded >= 9.2233720368547758e18) return false;
  out = static_cast<std::int64_t>(rounded);
  return true;
}

std::int64_t RoundCurrency(std::int64_t scaled) {
  std::int64_t whole = scaled / Currency::Scale;
  const std::int64_t rest = scaled % Currency::Scale;
  const std::int64_t half = Currency::Scale / 2;
  if (rest > half || (rest == half && (whole & 1))) ++whole;
  if (rest < -half || (rest == -half && (whole & 1))) --whole;
  return whole;
}

std::string WithLocaleSeparator(std::string text) {
  const char separator = CurrentLocale()->DecimalSeparator;
  if (separator != '.') {
    for (char& c : text)
      if (c == '.') c = separator;
  }
  return text;
}

// "1e+20" -> "1E20", "1.5e-07" -> "1.5E-7": the platform's exponent form.
std::string PlatformExponent(std::string text) {
  const auto e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string_view exponent(text.c_str() + e + 1);
  bool negative = false;
  if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
    negative = exponent.front() == '-';
    exponent.remove_prefix(1);
  }
  while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
  return mantissa + "E" + (negative ? "-" : "") + std::string(exponent);
}

std::string DoubleText(double value, int precision) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  return WithLocaleSeparator(PlatformExponent(std::string(buffer, result.ptr)));
}

// The shortest text of at most 15 significant digits that reads back as the
// same single; a single shows "0.1", not the digits of its binary value.
std::string SingleText(float value) {
  for (int precision = 1; precision < 15; ++precision) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    float back = 0;
    std::from_chars(buffer, result.ptr, back);
    if (back == value) return WithLocaleSeparator(PlatformExponent(std::string(buffer, result.ptr)));
  }
  return DoubleText(value, 15);
}

std::string CurrencyText(Currency value) {
  const bool negative = value.Scaled < 0;
  // Work on the magnitude as unsigned so the smallest value does not overflow.
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(value.Scaled + 1)) + 1 : static_cast<std::uint64_t>(value.Scaled);
  std::string text = std::to_string(magnitude / Currency::Scale);
  std::uint64_t fraction = magnitude % Currency::Scale;
  if (fraction != 0) {
    std::string digits = Format("%04llu", static_cast<unsigned long long>(fraction));
    while (digits.back() == '0') digits.pop_back();
    text += CurrentLocale()->DecimalSeparator;
    text += digits;
  }
  return negative ? "-" + text : text;
}

}  // namespace

Variant::Variant(std::int16_t value) : type_(VarType::SmallInt) { int_ = value; }
Variant::Variant(std::int32_t value) : type_(VarType::Integer) { int_ = value; }
Variant::Variant(std::int64_t value) : type_(VarType::Int64) { int_ = value; }
Variant::Variant(std::uint8_t value) : type_(VarType::Byte) { int_ = value; }
Variant::Variant(float value) : type_(VarType::Single) { double_ = value; }
Variant::Variant(double value) : type_(VarType::Double) { double_ = value; }
Variant::Variant(Currency value) : type_(VarType::Currency) { int_ = value.Scaled; }
Variant::Variant(bool value) : type_(VarType::Boolean) { int_ = value ? 1 : 0; }
Variant::Variant(std::string value) : type_(VarType::String), text_(std::move(value)) {}
Variant::Variant(std::string_view value) : type_(VarType::String), text_(value) {}
Variant::Variant(const char* value) : type_(VarType::String), text_(value ? value : "") {}

Variant::Variant(const Variant& other) : type_(other.type_), text_(other.text_), payload_(other.payload_) {
  int_ = other.int_;
}

Variant::Variant(Variant&& other) noexcept
    : type_(other.type_), text_(std::move(other.text_)), payload_(std::move(other.payload_)) {
  int_ = other.int_;
  other.type_ = VarType::Empty;
}

Variant& Variant::operator=(const Variant& other) {
  if (this != &other) {
    type_ = other.type_;
    int_ = other.int_;
    text_ = other.text_;
    payload_ = other.payload_;
  }
  return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
  if (this != &other) {
    type_ = other.type_;
    int_ = other.int_;
    text_ = std::move(other.text_);
    payload_ = std::move(other.payload_);
    other.type_ = VarType::Empty;
  }
  return *this;
}

Variant::~Variant() = default;

Variant Variant::Null() {
  Variant v;
  v.type_ = VarType::Null;
  return v;
}

Variant Variant::MissingParam() {
  Variant v;
  v.type_ = VarType::Error;
  v.int_ = kVarMissingParamCode;
  return v;
}

Variant Variant::FromDate(TDateTime value) {
  Variant v;
  v.type_ = VarType::Date;
  v.double_ = value;
  return v;
}

Variant Variant::FromBytes(std::vector<std::uint8_t> bytes) {
  Variant v;
  v.type_ = VarType::ByteArray;
  auto payload = std::make_shared<Payload>();
  payload->bytes = std::move(bytes);
  v.payload_ = std::move(payload);
  return v;
}

Variant Variant::FromArray(std::vector<Variant> elements) {
  Variant v;
  v.type_ = VarType::Array;
  auto payload = std::make_shared<Payload>();
  payload->elements = std::move(elements);
  v.payload_ = std::move(payload);
  return v;
}

Variant Variant::FromTypedArray(VarType elementType, std::vector<Variant> elements) {
  if (elementType == kVarVariant) return FromArray(std::move(elements));
  if (elementType == VarType::Byte) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(elements.size());
    for (const Variant& element : elements) bytes.push_back(element.AsByte());
    return FromBytes(std::move(bytes));
  }
  for (Variant& element : elements) {
    switch (elementType) {
      case VarType::SmallInt:
        element = Variant(element.AsSmallInt());
        break;
      case VarType::Integer:
        element = Variant(element.AsInteger());
        break;
      case VarType::Int64:
        element = Variant(element.AsInt64());
        break;
      case VarType::Single:
        element = Variant(element.AsSingle());
        break;
      case VarType::Double:
        element = Variant(element.AsDouble());
        break;
      case VarType::Currency:
        element = Variant(element.AsCurrency());
        break;
      case VarType::Date:
        element = FromDate(element.AsDate());
        break;
      case VarType::Boolean:
        element = Variant(element.AsBoolean());
        break;
      default:
        if (elementType != kVarOleStr)
          CastError(VarType::Array, static_cast<VarType>(kVarArrayFlag | static_cast<std::uint16_t>(elementType)));
        element = Variant(element.AsString());
        break;
    }
  }
  Variant v;
  v.type_ = static_cast<VarType>(kVarArrayFlag | static_cast<std::uint16_t>(elementType));
  auto payload = std::make_shared<Payload>();
  payload->elements = std::move(elements);
  v.payload_ = std::move(payload);
  return v;
}

std::int64_t Variant::AsInt64() const { return ToInt64(VarType::Int64); }

// The integer value of any kind; errors name the kind the caller asked for.
std::int64_t Variant::ToInt64(VarType target) const {
  switch (type_) {
    case VarType::Empty:
      return 0;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte:
      return int_;
    case VarType::Boolean:
      return int_ ? -1 : 0;
    case VarType::Currency:
      return RoundCurrency(int_);
    case VarType::Single:
    case VarType::Double:
    case VarType::Date: {
      std::int64_t result = 0;
      if (!RoundToInt64(double_, result)) OverflowError(type_, target);
      return result;
    }
    case VarType::String: {
      std::int64_t result = 0;
      if (ParseInt64(text_, result)) return result;
      double number = 0;
      if (!ParseDouble(text_, number)) CastError(type_, target);
      if (!RoundToInt64(number, result)) OverflowError(type_, target);
      return result;
    }
    default:
      CastError(type_, target);
  }
}

std::int32_t Variant::AsInteger() const {
  const std::int64_t value = ToInt64(VarType::Integer);
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    OverflowError(type_, VarType::Integer);
  return static_cast<std::int32_t>(value);
}

std::int16_t Variant::AsSmallInt() const {
  const std::int64_t value = ToInt64(VarType::SmallInt);
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
    OverflowError(type_, VarType::SmallInt);
  return static_cast<std::int16_t>(value);
}

std::uint8_t Variant::AsByte() const {
  const std::int64_t value = ToInt64(VarType::Byte);
  if (value < 0 || value > 255) OverflowError(type_, VarType::Byte);
  return static_cast<std::uint8_t>(value);
}

double Variant::AsDouble() const {
  switch (type_) {
    case VarType::Empty:
      return 0;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte:
      return static_cast<double>(int_);
    case VarType::Boolean:
      return int_ ? -1 : 0;
    case VarType::Currency:
      return static_cast<double>(int_) / Currency::Scale;
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
      return double_;
    case VarType::String: {
      double result = 0;
      if (!ParseDouble(text_, result)) CastError(type_, VarType::Double);
      return result;
    }
    default:
      CastError(type_, VarType::Double);
  }
}

float Variant::AsSingle() const {
  if (type_ == VarType::Null || IsArray()) CastError(type_, VarType::Single);
  const double value = AsDouble();
  if (std::fabs(value) > std::numeric_limits<float>::max()) OverflowError(type_, VarType::Single);
  return static_cast<float>(value);
}

Currency Variant::AsCurrency() const {
  switch (type_) {
    case VarType::Empty:
      return {};
    case VarType::Currency:
      return {int_};
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte:
    case VarType::Boolean: {
      const std::int64_t whole = AsInt64();
      if (whole > std::numeric_limits<std::int64_t>::max() / Currency::Scale ||
          whole < std::numeric_limits<std::int64_t>::min() / Currency::Scale)
        OverflowError(type_, VarType::Currency);
      return {whole * Currency::Scale};
    }
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
    case VarType::String: {
      std::int64_t scaled = 0;
      if (!RoundToInt64(AsDouble() * Currency::Scale, scaled)) OverflowError(type_, VarType::Currency);
      return {scaled};
    }
    default:
      CastError(type_, VarType::Currency);
  }
}

bool Variant::AsBoolean() const {
  switch (type_) {
    case VarType::Empty:
      return false;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte:
    case VarType::Boolean:
    case VarType::Currency:
      return int_ != 0;
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
      return double_ != 0;
    case VarType::String: {
      if (AsciiSameText(TrimSpaces(text_), "true")) return true;
      if (AsciiSameText(TrimSpaces(text_), "false")) return false;
      double number = 0;
      if (!ParseDouble(text_, number)) CastError(type_, VarType::Boolean);
      return number != 0;
    }
    default:
      CastError(type_, VarType::Boolean);
  }
}

TDateTime Variant::AsDate() const {
  switch (type_) {
    case VarType::Date:
      return double_;
    case VarType::String: {
      TDateTime result = 0;
      if (!ParseCanonicalDate(TrimSpaces(text_), result)) CastError(type_, VarType::Date);
      return result;
    }
    case VarType::Null:
    case VarType::ByteArray:
    case VarType::Array:
      CastError(type_, VarType::Date);
    default: {
      const double value = AsDouble();
      if (value < MinDateTime || value > MaxDateTime) OverflowError(type_, VarType::Date);
      return value;
    }
  }
}

std::string Variant::AsString() const {
  switch (type_) {
    case VarType::Empty:
      return {};
    case VarType::String:
      return text_;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte:
      return std::to_string(int_);
    case VarType::Boolean:
      return int_ ? "True" : "False";
    case VarType::Single:
      return SingleText(static_cast<float>(double_));
    case VarType::Double:
      return DoubleText(double_, 15);
    case VarType::Currency:
      return CurrencyText({int_});
    case VarType::Date:
      return FormatCanonicalDate(double_);
    default:
      CastError(type_, VarType::String);
  }
}

std::vector<std::uint8_t> Variant::AsBytes() const {
  if (type_ == VarType::ByteArray) return payload_->bytes;
  if (type_ == VarType::String) return {text_.begin(), text_.end()};
  if (type_ == VarType::Empty) return {};
  CastError(type_, VarType::ByteArray);
}

const std::vector<Variant>& Variant::Elements() const {
  if (!IsArray() || type_ == VarType::ByteArray) CastError(type_, VarType::Array);
  return payload_->elements;
}

bool operator==(const Variant& a, const Variant& b) {
  if (a.type_ != b.type_) return false;
  if (a.IsArray() && a.type_ != VarType::ByteArray) return a.payload_->elements == b.payload_->elements;
  switch (a.type_) {
    case VarType::Empty:
    case VarType::Null:
      return true;
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
      return a.double_ == b.double_;
    case VarType::String:
      return a.text_ == b.text_;
    case VarType::ByteArray:
      return a.payload_->bytes == b.payload_->bytes;
    case VarType::Array:
      return a.payload_->elements == b.payload_->elements;
    default:
      return a.int_ == b.int_;
  }
}

const char* VarTypeName(VarType type) {
  switch (type) {
    case VarType::Empty:
      return "Empty";
    case VarType::Null:
      return "Null";
    case VarType::SmallInt:
      return "Smallint";
    case VarType::Integer:
      return "Integer";
    case VarType::Single:
      return "Single";
    case VarType::Double:
      return "Double";
    case VarType::Currency:
      return "Currency";
    case VarType::Date:
      return "Date";
    case VarType::Error:
      return "Error";
    case VarType::Boolean:
      return "Boolean";
    case VarType::Byte:
      return "Byte";
    case VarType::Int64:
      return "Int64";
    case VarType::String:
      return "String";
    case VarType::ByteArray:
      return "Array Byte";
    case VarType::Array:
      return "Array Variant";
  }
  switch (static_cast<std::uint16_t>(type)) {
    case kVarArrayFlag | 2:
      return "Array Smallint";
    case kVarArrayFlag | 3:
      return "Array Integer";
    case kVarArrayFlag | 4:
      return "Array Single";
    case kVarArrayFlag | 5:
      return "Array Double";
    case kVarArrayFlag | 6:
      return "Array Currency";
    case kVarArrayFlag | 7:
      return "Array Date";
    case kVarArrayFlag | 8:
      return "Array OleStr";
    case kVarArrayFlag | 11:
      return "Array Boolean";
    case kVarArrayFlag | 20:
      return "Array Int64";
    case 8:
      return "OleStr";
    case 12:
      return "Variant";
  }
  return "Unknown";
}

std::string VarToStr(const Variant& value) { return value.IsEmptyOrNull() ? std::string() : value.AsString(); }

}  // namespace korvane
