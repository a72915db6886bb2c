#pragma once
// How a typed row property reads and writes its column. Every generated row
// accessor is one call of these: the value lives in the row's record, the
// property is only a typed view of one column, named as the table's schema
// names it.
//
// Getters take what IQelBaseEntry::GetFieldValueByName gives (its errors for
// rows without values pass through) and convert it; a NULL column raises
// EConvertError except where a getter is asked to give "" for it. Setters go
// through AssignFieldValueByName.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/variant.h"
#include "foundation/time/datetime.h"

namespace korvane {

class IQelBaseEntry;
class IDataRegistryMultiValue;

namespace typed {

/// The value types of row properties, as the declarations name them.
enum class ValueType : std::uint8_t {
  Integer,   // 32-bit signed
  SmallInt,  // read as 32 bits, set from 16 bits widened with the sign
  Text,
  DateTime,
  Float,  // single precision
  Boolean,
  Binary,  // the raw value: a byte array indexed from 0, or Null
};

KORVANE_API std::int32_t GetInteger(IQelBaseEntry& entry, std::string_view column);
KORVANE_API void SetInteger(IQelBaseEntry& entry, std::string_view column, std::int32_t value);
KORVANE_API void SetSmallInt(IQelBaseEntry& entry, std::string_view column, std::int16_t value);

/// emptyForNull: a NULL column reads as "" instead of raising.
KORVANE_API std::string GetText(IQelBaseEntry& entry, std::string_view column, bool emptyForNull = false);
/// maxBytes > 0 cuts the text to that many bytes at a UTF-8 boundary first.
KORVANE_API void SetText(IQelBaseEntry& entry, std::string_view column, std::string_view value,
                         std::size_t maxBytes = 0);

KORVANE_API TDateTime GetDateTime(IQelBaseEntry& entry, std::string_view column);
KORVANE_API void SetDateTime(IQelBaseEntry& entry, std::string_view column, TDateTime value);

KORVANE_API float GetFloat(IQelBaseEntry& entry, std::string_view column);
KORVANE_API void SetFloat(IQelBaseEntry& entry, std::string_view column, float value);

KORVANE_API bool GetBoolean(IQelBaseEntry& entry, std::string_view column);
KORVANE_API void SetBoolean(IQelBaseEntry& entry, std::string_view column, bool value);

/// The value as the row holds it, without conversion.
KORVANE_API Variant GetBinary(IQelBaseEntry& entry, std::string_view column);
KORVANE_API void SetBinary(IQelBaseEntry& entry, std::string_view column, const Variant& value);
/// Copies the column's bytes into the buffer: at most buffer.size(), fewer
/// when the column holds fewer; true. A Null column raises EConvertError.
KORVANE_API bool GetBytes(IQelBaseEntry& entry, std::string_view column, std::span<std::uint8_t> buffer);
/// Stores a byte array of the bytes; Null for none.
KORVANE_API void SetBytes(IQelBaseEntry& entry, std::string_view column, std::span<const std::uint8_t> bytes);
/// The number of bytes the column holds; 0 when it is Null or cannot be read.
KORVANE_API std::int32_t GetSize(IQelBaseEntry& entry, std::string_view column);

/// The column as a property bag: an empty bag when it holds 4 bytes or fewer
/// (Null included), else the bag the settings store loads from its bytes
/// (bounded by the store; an image it rejects raises rather than read as an
/// empty bag that a caller might save over the stored one).
KORVANE_API std::shared_ptr<IDataRegistryMultiValue> GetMultiValue(IQelBaseEntry& entry, std::string_view column);
/// Stores the bag's saved image (its compressed container, or the plain
/// stream when shorter) in the column.
KORVANE_API void SetMultiValue(IQelBaseEntry& entry, std::string_view column,
                               const std::shared_ptr<IDataRegistryMultiValue>& bag);
/// The same calendar day (year, month and day).
KORVANE_API bool IsSameDay(TDateTime a, TDateTime b);
/// The same time of day to the millisecond; the days are not looked at.
KORVANE_API bool SameClockTime(TDateTime a, TDateTime b);
/// The same day and time of day to the millisecond.
KORVANE_API bool SameMoment(TDateTime a, TDateTime b);

}  // namespace typed
}  // namespace korvane
