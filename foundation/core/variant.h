#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

namespace korvane {

/// The kinds of a Variant, numbered as the platform numbers them so that code
/// comparing type codes keeps working. A byte array is an array of bytes, an
/// array an array of variants.
enum class VarType : std::uint16_t {
  Empty = 0,
  Null = 1,
  SmallInt = 2,
  Integer = 3,
  Single = 4,
  Double = 5,
  Currency = 6,
  Date = 7,
  Error = 10,
  Boolean = 11,
  Byte = 17,
  Int64 = 20,
  String = 0x100,
  ByteArray = 0x2011,
  Array = 0x200C,
};

/// The error code that the platform's missing-parameter value carries.
inline constexpr std::uint32_t kVarMissingParamCode = 0x80020004u;

/// The array flag of a kind's code: an array whose elements are all of the
/// kind in the low bits (0x2003 integers, 0x2008 texts, 0x200C variants).
inline constexpr std::uint16_t kVarArrayFlag = 0x2000;
/// Element kinds of typed arrays that have no scalar kind of their own here:
/// the platform's wide text (what text arrays hold) and the variant.
inline constexpr VarType kVarOleStr = static_cast<VarType>(8);
inline constexpr VarType kVarVariant = static_cast<VarType>(12);

/// A money amount: a 64-bit integer counting ten-thousandths.
struct Currency {
  std::int64_t Scaled = 0;
  static constexpr std::int64_t Scale = 10'000;
  friend bool operator==(Currency a, Currency b) { return a.Scaled == b.Scaled; }
};

/// One value of any of the kinds above. Conversions between kinds follow the
/// platform's variant rules: numbers round half to even when they lose their
/// fraction, true is -1 as a number, Empty converts to 0 / "" / false, Null
/// converts to nothing (EConvertError). Every failed conversion raises
/// EConvertError naming both kinds.
class KORVANE_API Variant {
 public:
  Variant() = default;
  Variant(std::int16_t value);
  Variant(std::int32_t value);
  Variant(std::int64_t value);
  Variant(std::uint8_t value);
  Variant(float value);
  Variant(double value);
  Variant(Currency value);
  Variant(bool value);
  Variant(std::string value);
  Variant(std::string_view value);
  Variant(const char* value);
  Variant(const Variant&);
  Variant(Variant&&) noexcept;
  Variant& operator=(const Variant&);
  Variant& operator=(Variant&&) noexcept;
  ~Variant();

  static Variant Null();
  /// The platform's "missing parameter" value: an Error kind holding
  /// kVarMissingParamCode. Neither Empty nor Null; it converts to nothing.
  static Variant MissingParam();
  /// A date-time (days since 1899-12-30); TDateTime is a double, hence a factory.
  static Variant FromDate(TDateTime value);
  static Variant FromBytes(std::vector<std::uint8_t> bytes);
  static Variant FromArray(std::vector<Variant> elements);
  /// An array that keeps its element kind: its Type() is kVarArrayFlag |
  /// the element kind, and each element is converted to that kind (raising
  /// EConvertError as the conversion does). kVarVariant gives FromArray,
  /// Byte gives a byte array; kVarOleStr elements are held as texts.
  static Variant FromTypedArray(VarType elementType, std::vector<Variant> elements);

  VarType Type() const { return type_; }
  bool IsEmpty() const { return type_ == VarType::Empty; }
  bool IsNull() const { return type_ == VarType::Null; }
  /// Empty or Null: "no value" as the platform's VarIsNull-or-empty tests see it.
  bool IsEmptyOrNull() const { return type_ == VarType::Empty || type_ == VarType::Null; }
  bool IsMissingParam() const {
    return type_ == VarType::Error && static_cast<std::uint32_t>(int_) == kVarMissingParamCode;
  }
  bool IsArray() const { return (static_cast<std::uint16_t>(type_) & kVarArrayFlag) != 0; }
  /// The element kind of an array (the low bits of its code); Empty for a
  /// value that is not an array.
  VarType ElementType() const {
    return IsArray() ? static_cast<VarType>(static_cast<std::uint16_t>(type_) & ~kVarArrayFlag) : VarType::Empty;
  }

  std::int16_t AsSmallInt() const;
  std::int32_t AsInteger() const;
  std::int64_t AsInt64() const;
  std::uint8_t AsByte() const;
  float AsSingle() const;
  double AsDouble() const;
  Currency AsCurrency() const;
  bool AsBoolean() const;
  TDateTime AsDate() const;
  /// Text of the value. Numbers in the general decimal form (up to 15
  /// significant digits, the locale's decimal separator), booleans "True" /
  /// "False", dates as 'YYYY-MM-DD HH:MM:SS.SSS'. Null and arrays raise.
  std::string AsString() const;

  /// The bytes of a byte array; a string gives its bytes. Other kinds raise.
  std::vector<std::uint8_t> AsBytes() const;
  /// The elements of an array other than a byte array; raises for any other kind.
  const std::vector<Variant>& Elements() const;

  /// Same kind and same value (arrays element by element).
  friend KORVANE_API bool operator==(const Variant& a, const Variant& b);
  friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }

 private:
  struct Payload;
  std::int64_t ToInt64(VarType target) const;

  VarType type_ = VarType::Empty;
  union {
    std::int64_t int_ = 0;
    double double_;
  };
  std::string text_;
  std::shared_ptr<const Payload> payload_;  // byte arrays and arrays, shared on copy
};

/// The platform's type name of a kind, as conversion errors show it.
KORVANE_API const char* VarTypeName(VarType type);

/// Text of a value where Null and Empty give "" instead of raising.
KORVANE_API std::string VarToStr(const Variant& value);

}  // namespace korvane
