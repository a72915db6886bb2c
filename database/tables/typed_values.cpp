#include "database/tables/typed_values.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "database/base_entry_intf.h"
#include "foundation/text/text.h"
#include "foundation/time/datetime.h"
#include "settings/bag_helpers.h"
#include "settings/multi_value.h"

namespace korvane::typed {

std::int32_t GetInteger(IQelBaseEntry& entry, std::string_view column) {
  return entry.GetFieldValueByName(column).AsInteger();
}

void SetInteger(IQelBaseEntry& entry, std::string_view column, std::int32_t value) {
  entry.AssignFieldValueByName(column, Variant(value));
}

void SetSmallInt(IQelBaseEntry& entry, std::string_view column, std::int16_t value) {
  entry.AssignFieldValueByName(column, Variant(static_cast<std::int32_t>(value)));
}

std::string GetText(IQelBaseEntry& entry, std::string_view column, bool emptyForNull) {
  const Variant value = entry.GetFieldValueByName(column);
  if (emptyForNull && value.IsNull()) return {};
  return value.AsString();
}

void SetText(IQelBaseEntry& entry, std::string_view column, std::string_view value, std::size_t maxBytes) {
  if (maxBytes > 0) value = Utf8Cut(value, maxBytes);
  entry.AssignFieldValueByName(column, Variant(std::string(value)));
}

TDateTime GetDateTime(IQelBaseEntry& entry, std::string_view column) {
  return entry.GetFieldValueByName(column).AsDate();
}

void SetDateTime(IQelBaseEntry& entry, std::string_view column, TDateTime value) {
  entry.AssignFieldValueByName(column, Variant::FromDate(value));
}

float GetFloat(IQelBaseEntry& entry, std::string_view column) { return entry.GetFieldValueByName(column).AsSingle(); }

void SetFloat(IQelBaseEntry& entry, std::string_view column, float value) {
  entry.AssignFieldValueByName(column, Variant(value));
}

bool GetBoolean(IQelBaseEntry& entry, std::string_view column) { return entry.GetFieldValueByName(column).AsBoolean(); }

void SetBoolean(IQelBaseEntry& entry, std::string_view column, bool value) {
  entry.AssignFieldValueByName(column, Variant(value));
}

Variant GetBinary(IQelBaseEntry& entry, std::string_view column) { return entry.GetFieldValueByName(column); }

void SetBinary(IQelBaseEntry& entry, std::string_view column, const Variant& value) {
  entry.AssignFieldValueByName(column, value);
}

bool GetBytes(IQelBaseEntry& entry, std::string_view column, std::span<std::uint8_t> buffer) {
  const std::vector<std::uint8_t> bytes = entry.GetFieldValueByName(column).AsBytes();
  std::copy_n(bytes.begin(), std::min(bytes.size(), buffer.size()), buffer.begin());
  return true;
}

void SetBytes(IQelBaseEntry& entry, std::string_view column, std::span<const std::uint8_t> bytes) {
  entry.AssignFieldValueByName(column, bytes.empty()
                                           ? Variant::Null()
                                           : Variant::FromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
}

std::int32_t GetSize(IQelBaseEntry& entry, std::string_view column) {
  try {
    const Variant value = entry.GetFieldValueByName(column);
    if (value.IsEmptyOrNull()) return 0;
    const std::size_t size = value.AsBytes().size();
    return static_cast<std::int32_t>(std::min<std::size_t>(size, std::numeric_limits<std::int32_t>::max()));
  } catch (...) {
    return 0;
  }
}

std::shared_ptr<IDataRegistryMultiValue> GetMultiValue(IQelBaseEntry& entry, std::string_view column) {
  constexpr std::int32_t kNoBag = 4;  // a column of 4 bytes or fewer holds no bag
  if (GetSize(entry, column) <= kNoBag) return VariantToConfstore(Variant::Null());
  return VariantToConfstore(GetBinary(entry, column));
}

void SetMultiValue(IQelBaseEntry& entry, std::string_view column, const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  SetBinary(entry, column, ConfstoreToVariant(bag));
}

bool IsSameDay(TDateTime a, TDateTime b) {
  int ya = 0, ma = 0, da = 0, yb = 0, mb = 0, db = 0;
  DecodeDate(a, ya, ma, da);
  DecodeDate(b, yb, mb, db);
  return ya == yb && ma == mb && da == db;
}

bool SameClockTime(TDateTime a, TDateTime b) {
  int ha = 0, na = 0, sa = 0, za = 0, hb = 0, nb = 0, sb = 0, zb = 0;
  DecodeTime(a, ha, na, sa, za);
  DecodeTime(b, hb, nb, sb, zb);
  return ha == hb && na == nb && sa == sb && za == zb;
}

bool SameMoment(TDateTime a, TDateTime b) { return IsSameDay(a, b) && SameClockTime(a, b); }

}  // namespace korvane::typed
