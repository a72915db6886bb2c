#include "database/result_set.h"

#include <utility>

#include "database/btrieve_pack.h"
#include "database/field_kinds.h"
#include "database/schema_records.h"
#include "foundation/time/date_text.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/locale_settings.h"
#include "foundation/text/text.h"

namespace korvane {

namespace {

[[noreturn]] void IndexOutOfBounds(std::int32_t index) {
  throw Exception(Format("List index out of bounds (%d)", index));
}

template <typename T>
const std::shared_ptr<T>& ItemAt(const std::vector<std::shared_ptr<T>>& items, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) IndexOutOfBounds(index);
  return items[static_cast<std::size_t>(index)];
}

std::int32_t CountOf(std::size_t size) { return static_cast<std::int32_t>(size); }

// The long time format of the regional settings: h / hh on the 12-hour clock
// when the pattern has a marker, H / HH on the 24-hour clock, m / mm minutes,
// s / ss seconds, AM/PM or AMPM the marker, ':' the time separator.
std::string LongTimeText(TDateTime value, const LocaleSettings& locale) {
  int hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(value, hour, minute, second, msec);
  const std::string& pattern = locale.LongTimeFormat;
  const bool twelveHour = pattern.find("AM") != std::string::npos;
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c && run < 2) ++run;
    if (c == 'h' || c == 'H' || c == 'm' || c == 's') {
      int shown = c == 'm' ? minute : c == 's' ? second : hour;
      if (c == 'h' && twelveHour) shown = hour % 12 == 0 ? 12 : hour % 12;
      out += Format("%0*d", static_cast<int>(run), shown);
      i += run;
    } else if (pattern.compare(i, 5, "AM/PM") == 0 || pattern.compare(i, 4, "AMPM") == 0) {
      out += hour < 12 ? locale.TimeAMString : locale.TimePMString;
      i += pattern.compare(i, 5, "AM/PM") == 0 ? 5 : 4;
    } else {
      out += c == ':' ? locale.TimeSeparator : c;
      ++i;
    }
  }
  return out;
}

}  // namespace

// ---- TQelDBField ----

TQelDBField::TQelDBField() = default;
TQelDBField::~TQelDBField() = default;

void TQelDBField::SetRecord(const std::shared_ptr<IQelDBRecord>& record) { record_ = record; }
std::shared_ptr<IQelDBRecord> TQelDBField::GetRecord() { return record_.lock(); }
std::int32_t TQelDBField::GetIndex() { return index_; }
void TQelDBField::SetIndex(std::int32_t index) { index_ = index; }
void TQelDBField::SetValue(const Variant& value) { value_ = value; }

Variant TQelDBField::GetValue() {
  try {
    return value_;
  } catch (...) {
    return Variant::Null();
  }
}

std::string TQelDBField::GetAsString() {
  switch (value_.Type()) {
    case VarType::Empty:
    case VarType::Null:
      return "";
    case VarType::Boolean:
      return value_.AsBoolean() ? "TRUE" : "FALSE";
    case VarType::Date: {
      const TDateTime value = value_.AsDate();
      std::string text = DateFormat(value);
      if (TimeOf(value) != 0) text += " " + LongTimeText(value, *CurrentLocale());
      return text;
    }
    default:
      return value_.AsString();
  }
}

bool TQelDBField::IsNull() { return value_.IsEmptyOrNull(); }
std::string TQelDBField::GetName() { return name_; }
void TQelDBField::SetName(std::string_view name) { name_ = std::string(name); }

// ---- TQelDBFieldProperties ----

TQelDBFieldProperties::TQelDBFieldProperties() = default;
TQelDBFieldProperties::~TQelDBFieldProperties() = default;

std::shared_ptr<TQelDBFieldProperties> TQelDBFieldProperties::FromFieldDef(const TQelDBFieldDefRec& definition) {
  auto properties = std::make_shared<TQelDBFieldProperties>();
  const TFieldKindOfColumn column = FieldKindForSchemaType(definition.SchemaType, definition.Size);
  properties->name_ = std::string(definition.Name);
  properties->fieldType_ = column.FieldKind;
  properties->size_ = column.Size;
  properties->length_ = column.Length;
  properties->index_ = -1;
  properties->identitySeed_ = definition.IdentitySeed;
  properties->identityIncrement_ = definition.IdentityIncrement;
  properties->unique_ = definition.IsUnique();
  properties->allowNull_ = definition.AllowNull();
  return properties;
}

std::int32_t TQelDBFieldProperties::GetIndex() { return index_; }
void TQelDBFieldProperties::SetIndex(std::int32_t index) { index_ = index; }
std::string TQelDBFieldProperties::GetName() { return name_; }
void TQelDBFieldProperties::SetName(std::string_view name) { name_ = std::string(name); }
std::int32_t TQelDBFieldProperties::GetFieldType() { return fieldType_; }
void TQelDBFieldProperties::SetFieldType(std::int32_t fieldType) { fieldType_ = fieldType; }
std::int32_t TQelDBFieldProperties::GetAttributes() { return attributes_; }
void TQelDBFieldProperties::SetAttributes(std::int32_t attributes) { attributes_ = attributes; }
std::int32_t TQelDBFieldProperties::GetSize() { return size_; }
void TQelDBFieldProperties::SetSize(std::int32_t size) { size_ = size; }
std::int32_t TQelDBFieldProperties::GetLength() { return length_; }
void TQelDBFieldProperties::SetLength(std::int32_t length) { length_ = length; }
std::int32_t TQelDBFieldProperties::GetIdentitySeed() { return identitySeed_; }
void TQelDBFieldProperties::SetIdentitySeed(std::int32_t seed) { identitySeed_ = seed; }
std::int32_t TQelDBFieldProperties::GetIdentityIncrement() { return identityIncrement_; }
void TQelDBFieldProperties::SetIdentityIncrement(std::int32_t increment) { identityIncrement_ = increment; }
bool TQelDBFieldProperties::GetAllowNull() { return allowNull_; }
void TQelDBFieldProperties::SetAllowNull(bool allowNull) { allowNull_ = allowNull; }
bool TQelDBFieldProperties::GetUnique() { return unique_; }
void TQelDBFieldProperties::SetUnique(bool unique) { unique_ = unique; }
bool TQelDBFieldProperties::IsAutoIncrement() { return field_kind::IsAutoInc(fieldType_); }

// ---- TQelDBFieldList ----

TQelDBFieldList::TQelDBFieldList() = default;
TQelDBFieldList::~TQelDBFieldList() = default;

std::int32_t TQelDBFieldList::Count() { return CountOf(items_.size()); }

bool TQelDBFieldList::Add(const std::shared_ptr<IQelDBField>& field) {
  field->SetIndex(Count());
  items_.push_back(field);
  return true;
}

std::shared_ptr<IQelDBField> TQelDBFieldList::GetItem(std::int32_t index) { return ItemAt(items_, index); }

bool TQelDBFieldList::GetFieldByIndexProperty(std::int32_t value, std::shared_ptr<IQelDBField>& field) {
  field.reset();
  try {
    for (const auto& item : items_)
      if (item->GetIndex() == value) field = item;
  } catch (...) {
    throw Exception(ChainMessage("GetFieldByIndexProperty", CurrentExceptionMessage()));
  }
  return field != nullptr;
}

bool TQelDBFieldList::FindByName(std::string_view name, std::shared_ptr<IQelDBField>& field) {
  field.reset();
  for (const auto& item : items_) {
    if (AsciiSameText(item->GetName(), name)) {
      field = item;
      return true;
    }
  }
  return false;
}

// ---- TQelDBFieldPropertiesList ----

TQelDBFieldPropertiesList::TQelDBFieldPropertiesList() = default;
TQelDBFieldPropertiesList::~TQelDBFieldPropertiesList() = default;

std::int32_t TQelDBFieldPropertiesList::Count() { return CountOf(items_.size()); }

bool TQelDBFieldPropertiesList::Add(const std::shared_ptr<IQelDBFieldProperties>& properties) {
  properties->SetIndex(Count());
  items_.push_back(properties);
  return true;
}

std::shared_ptr<IQelDBFieldProperties> TQelDBFieldPropertiesList::GetItem(std::int32_t index) {
  return ItemAt(items_, index);
}

std::int32_t TQelDBFieldPropertiesList::IndexOfName(std::string_view name) {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (AsciiSameText(items_[i]->GetName(), name)) return CountOf(i);
  return -1;
}

std::shared_ptr<IQelDBFieldProperties> TQelDBFieldPropertiesList::GetByName(std::string_view name) {
  const std::int32_t index = IndexOfName(name);
  if (index < 0) RaiseFormat("Field %.*s not part of result set.", static_cast<int>(name.size()), name.data());
  return items_[static_cast<std::size_t>(index)];
}

// ---- TQelDBIndexProperties ----

TQelDBIndexProperties::TQelDBIndexProperties(const TQelDBIndexSegmentDefRec& segment)
    : name_(segment.Name),
      fieldIndex_(segment.FieldIndex),
      segment_(segment.Segment),
      unique_(segment.Unique != 0),
      option_(segment.Option) {}

TQelDBIndexProperties::~TQelDBIndexProperties() = default;

std::string TQelDBIndexProperties::GetName() { return name_; }
std::uint8_t TQelDBIndexProperties::GetOption() { return option_; }
std::uint32_t TQelDBIndexProperties::GetFieldIndex() { return fieldIndex_; }
std::uint32_t TQelDBIndexProperties::GetSegment() { return segment_; }
bool TQelDBIndexProperties::IsUnique() { return unique_; }

// ---- TQelDBRecord ----

TQelDBRecord::TQelDBRecord() : fields_(std::make_shared<TQelDBFieldList>()) {}
TQelDBRecord::~TQelDBRecord() = default;

std::shared_ptr<IQelDBResultSet> TQelDBRecord::GetResultSet() { return resultSet_.lock(); }
void TQelDBRecord::SetResultSet(const std::shared_ptr<IQelDBResultSet>& resultSet) { resultSet_ = resultSet; }

bool TQelDBRecord::PackBuffer(std::span<std::uint8_t> buffer, std::int32_t count,
                              std::span<const TQelDBFieldDefRec> fieldDefs) {
  try {
    const std::size_t fieldCount =
        count > 0 ? std::min(fieldDefs.size(), static_cast<std::size_t>(count)) : std::size_t{0};
    std::vector<Variant> values;
    const std::int32_t present = fields_->Count();
    for (std::int32_t i = 0; i < present && static_cast<std::size_t>(i) < fieldCount; ++i)
      values.push_back(fields_->GetItem(i)->GetValue());
    return PackBtrieveRecord(buffer, fieldDefs.first(fieldCount), values);
  } catch (...) {
    return false;
  }
}

std::int32_t TQelDBRecord::GetIndex() { return index_; }
void TQelDBRecord::SetIndex(std::int32_t index) { index_ = index; }
std::int32_t TQelDBRecord::FieldCount() { return fields_->Count(); }
void TQelDBRecord::AddField(const std::shared_ptr<IQelDBField>& field) { fields_->Add(field); }
std::shared_ptr<IQelDBField> TQelDBRecord::GetField(std::int32_t index) { return fields_->GetItem(index); }

bool TQelDBRecord::FindField(std::string_view name, std::shared_ptr<IQelDBField>& field) {
  return fields_->FindByName(name, field);
}

void TQelDBRecord::FindFieldQuiet(std::string_view name, std::shared_ptr<IQelDBField>& field) {
  try {
    fields_->FindByName(name, field);
  } catch (...) {
    field.reset();
  }
}

Variant TQelDBRecord::GetValue(std::string_view name) {
  std::shared_ptr<IQelDBField> field;
  if (FindField(name, field)) return field->GetValue();
  return Variant();
}

bool TQelDBRecord::GetFieldByIndexProperty(std::int32_t value, std::shared_ptr<IQelDBField>& field) {
  try {
    return fields_->GetFieldByIndexProperty(value, field);
  } catch (...) {
    throw Exception(ChainMessage("TQelDBRecord.GetFieldByIndexProperty", CurrentExceptionMessage()));
  }
}

std::int32_t TQelDBRecord::GetKeyFieldIndex() { return keyFieldIndex_; }
void TQelDBRecord::SetKeyFieldIndex(std::int32_t index) { keyFieldIndex_ = index; }

// ---- TQelDBResultSet ----

TQelDBResultSet::TQelDBResultSet() : fieldProperties_(std::make_shared<TQelDBFieldPropertiesList>()) {}
TQelDBResultSet::~TQelDBResultSet() = default;

void TQelDBResultSet::SetConnection(const std::shared_ptr<IQelDBConnection>& connection) { connection_ = connection; }
std::shared_ptr<IQelDBConnection> TQelDBResultSet::GetConnection() { return connection_.lock(); }
std::int32_t TQelDBResultSet::RecordCount() { return CountOf(records_.size()); }
std::shared_ptr<IQelDBRecord> TQelDBResultSet::GetRecord(std::int32_t index) { return ItemAt(records_, index); }

bool TQelDBResultSet::AddRecord(const std::shared_ptr<IQelDBRecord>& record) {
  record->SetIndex(RecordCount());
  records_.push_back(record);
  return true;
}

std::int32_t TQelDBResultSet::IndexOfField(std::string_view name) { return fieldProperties_->IndexOfName(name); }

void TQelDBResultSet::AddFieldProperties(const std::shared_ptr<IQelDBFieldProperties>& properties) {
  fieldProperties_->Add(properties);
}

std::shared_ptr<IQelDBFieldPropertiesList> TQelDBResultSet::GetFieldPropertiesList() { return fieldProperties_; }

// ---- TQelDBRow ----

TQelDBRow::TQelDBRow() = default;
TQelDBRow::~TQelDBRow() = default;

Variant TQelDBRow::GetValue(std::int32_t index) {
  if (index < 0) IndexOutOfBounds(index);
  if (static_cast<std::size_t>(index) >= values_.size()) return Variant("");
  return values_[static_cast<std::size_t>(index)];
}

void TQelDBRow::SetValue(std::int32_t index, const Variant& value) {
  if (index < 0) IndexOutOfBounds(index);
  if (static_cast<std::size_t>(index) >= values_.size()) values_.resize(static_cast<std::size_t>(index) + 1);
  values_[static_cast<std::size_t>(index)] = value;
}

std::int32_t TQelDBRow::Count() { return CountOf(values_.size()); }

// ---- TQelDBRecordSet ----

TQelDBRecordSet::TQelDBRecordSet() = default;
TQelDBRecordSet::~TQelDBRecordSet() = default;

std::shared_ptr<IQelDBRow> TQelDBRecordSet::GetRow(std::int32_t index) {
  if (index < 0) IndexOutOfBounds(index);
  if (static_cast<std::size_t>(index) >= rows_.size()) return nullptr;
  return rows_[static_cast<std::size_t>(index)];
}

void TQelDBRecordSet::SetRow(std::int32_t index, const std::shared_ptr<IQelDBRow>& row) {
  if (index < 0) IndexOutOfBounds(index);
  if (static_cast<std::size_t>(index) >= rows_.size()) rows_.resize(static_cast<std::size_t>(index) + 1);
  rows_[static_cast<std::size_t>(index)] = row;
}

std::int32_t TQelDBRecordSet::Count() { return CountOf(rows_.size()); }

}  // namespace korvane
