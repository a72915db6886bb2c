#pragma once
// The objects that carry data between the database and the rest of the
// system: column descriptions, fields, records, result sets and value rows.
// A child refers to its owner weakly (a field to its record, a record to its
// result set, a result set to its connection): the back reference reads as
// null once the owner is gone.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "database/qeldb_fwd.h"
#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"
#include "foundation/core/variant.h"

namespace korvane {

/// One value of a record, with its column name and position.
class KORVANE_API IQelDBField : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{00DD6FA4-121C-468F-AF89-7950163EF2B5}");
  ~IQelDBField() override;

  /// Kept weakly.
  virtual void SetRecord(const std::shared_ptr<IQelDBRecord>& record) = 0;
  /// Null when none was set or the record is gone.
  virtual std::shared_ptr<IQelDBRecord> GetRecord() = 0;
  virtual std::int32_t GetIndex() = 0;
  virtual void SetIndex(std::int32_t index) = 0;
  virtual void SetValue(const Variant& value) = 0;
  virtual Variant GetValue() = 0;
  /// Integers as digits; floating and currency values in the general decimal
  /// form (15 significant digits, the locale's decimal separator); dates in
  /// the short date format and, unless midnight, the long time format of the
  /// regional settings; booleans "TRUE" / "FALSE"; Null and Empty as "";
  /// anything else as the value's text.
  virtual std::string GetAsString() = 0;
  /// Empty or Null.
  virtual bool IsNull() = 0;
  virtual std::string GetName() = 0;
  virtual void SetName(std::string_view name) = 0;
};

/// The description of one column: a field kind (field_kinds.h) for a schema
/// column, the ADO data type for a result-set column.
class KORVANE_API IQelDBFieldProperties : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{EDCF7819-0607-470B-BABD-4317B23161F3}");
  ~IQelDBFieldProperties() override;

  virtual std::int32_t GetIndex() = 0;
  virtual void SetIndex(std::int32_t index) = 0;
  virtual std::string GetName() = 0;
  virtual void SetName(std::string_view name) = 0;
  virtual std::int32_t GetFieldType() = 0;
  virtual void SetFieldType(std::int32_t fieldType) = 0;
  virtual std::int32_t GetAttributes() = 0;
  virtual void SetAttributes(std::int32_t attributes) = 0;
  /// Storage size in bytes.
  virtual std::int32_t GetSize() = 0;
  virtual void SetSize(std::int32_t size) = 0;
  /// Usable length: characters for strings.
  virtual std::int32_t GetLength() = 0;
  virtual void SetLength(std::int32_t length) = 0;
  virtual std::int32_t GetIdentitySeed() = 0;
  virtual void SetIdentitySeed(std::int32_t seed) = 0;
  virtual std::int32_t GetIdentityIncrement() = 0;
  virtual void SetIdentityIncrement(std::int32_t increment) = 0;
  virtual bool GetAllowNull() = 0;
  virtual void SetAllowNull(bool allowNull) = 0;
  virtual bool GetUnique() = 0;
  virtual void SetUnique(bool unique) = 0;
  /// The field kind is one of the identity kinds.
  virtual bool IsAutoIncrement() = 0;
};

/// Fields in column order. Shares its identifier with IQelDBFieldPropertiesList;
/// code holds each list through its own type.
class KORVANE_API IQelDBFieldList : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{16A7AFD1-71F4-468D-A23A-9607590C9FA9}");
  ~IQelDBFieldList() override;

  virtual std::int32_t Count() = 0;
  /// Sets the field's Index to the current count and appends it; true.
  virtual bool Add(const std::shared_ptr<IQelDBField>& field) = 0;
  /// Raises Exception for an index outside 0..Count-1.
  virtual std::shared_ptr<IQelDBField> GetItem(std::int32_t index) = 0;
  /// The last field whose Index equals value; false (field null) when none.
  /// Raises "GetFieldByIndexProperty [...]" when a field fails to answer.
  virtual bool GetFieldByIndexProperty(std::int32_t value, std::shared_ptr<IQelDBField>& field) = 0;
  /// The first field of that name, compared without regard to ASCII case.
  virtual bool FindByName(std::string_view name, std::shared_ptr<IQelDBField>& field) = 0;
};

/// Column descriptions in column order.
class KORVANE_API IQelDBFieldPropertiesList : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{16A7AFD1-71F4-468D-A23A-9607590C9FA9}");
  ~IQelDBFieldPropertiesList() override;

  virtual std::int32_t Count() = 0;
  /// Sets the description's Index to the current count and appends it; true.
  virtual bool Add(const std::shared_ptr<IQelDBFieldProperties>& properties) = 0;
  /// Raises Exception for an index outside 0..Count-1.
  virtual std::shared_ptr<IQelDBFieldProperties> GetItem(std::int32_t index) = 0;
  /// First position of the name without regard to ASCII case, or -1.
  virtual std::int32_t IndexOfName(std::string_view name) = 0;
  /// Raises "Field <name> not part of result set." when absent.
  virtual std::shared_ptr<IQelDBFieldProperties> GetByName(std::string_view name) = 0;
};

/// One segment of an index.
class KORVANE_API IQelDBIndexProperties : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{2F12A6E5-863E-41C1-BD8B-6DDAFBD8DB8C}");
  ~IQelDBIndexProperties() override;

  virtual std::string GetName() = 0;
  virtual std::uint8_t GetOption() = 0;
  virtual std::uint32_t GetFieldIndex() = 0;
  virtual std::uint32_t GetSegment() = 0;
  virtual bool IsUnique() = 0;
};

/// One row: its fields, its place in the result set and the position of the
/// field that identifies it in an UPDATE.
class KORVANE_API IQelDBRecord : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{7BF6F625-4B34-4D52-812B-1FA22FC61D16}");
  ~IQelDBRecord() override;

  /// Null when none was set or the result set is gone.
  virtual std::shared_ptr<IQelDBResultSet> GetResultSet() = 0;
  /// Kept weakly.
  virtual void SetResultSet(const std::shared_ptr<IQelDBResultSet>& resultSet) = 0;
  /// Lays the values out as a Btrieve record, field i in the place of
  /// definition i for the first `count` definitions, each taking exactly its
  /// definition's Size bytes from the start of the buffer. False, with the
  /// fields before it written, when a field does not fit in the buffer; a
  /// value that cannot be converted leaves its field zero. Never throws.
  virtual bool PackBuffer(std::span<std::uint8_t> buffer, std::int32_t count,
                          std::span<const TQelDBFieldDefRec> fieldDefs) = 0;
  virtual std::int32_t GetIndex() = 0;
  virtual void SetIndex(std::int32_t index) = 0;
  virtual std::int32_t FieldCount() = 0;
  virtual void AddField(const std::shared_ptr<IQelDBField>& field) = 0;
  /// Raises Exception for an index outside 0..FieldCount-1.
  virtual std::shared_ptr<IQelDBField> GetField(std::int32_t index) = 0;
  virtual bool FindField(std::string_view name, std::shared_ptr<IQelDBField>& field) = 0;
  /// As FindField; never raises.
  virtual void FindFieldQuiet(std::string_view name, std::shared_ptr<IQelDBField>& field) = 0;
  /// The named field's value; Empty when there is no such field.
  virtual Variant GetValue(std::string_view name) = 0;
  /// Raises "TQelDBRecord.GetFieldByIndexProperty [...]" on failure.
  virtual bool GetFieldByIndexProperty(std::int32_t value, std::shared_ptr<IQelDBField>& field) = 0;
  virtual std::int32_t GetKeyFieldIndex() = 0;
  virtual void SetKeyFieldIndex(std::int32_t index) = 0;
};

/// The rows of a query copied into memory, with their column descriptions.
class KORVANE_API IQelDBResultSet : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{DB77C9D7-CD95-415C-8385-CCF79CA4DB99}");
  ~IQelDBResultSet() override;

  /// Kept weakly.
  virtual void SetConnection(const std::shared_ptr<IQelDBConnection>& connection) = 0;
  virtual std::shared_ptr<IQelDBConnection> GetConnection() = 0;
  virtual std::int32_t RecordCount() = 0;
  /// Raises Exception for an index outside 0..RecordCount-1.
  virtual std::shared_ptr<IQelDBRecord> GetRecord(std::int32_t index) = 0;
  /// Sets the record's Index to the current count and appends it; true.
  virtual bool AddRecord(const std::shared_ptr<IQelDBRecord>& record) = 0;
  /// Position of the column of that name without regard to ASCII case, or -1.
  virtual std::int32_t IndexOfField(std::string_view name) = 0;
  virtual void AddFieldProperties(const std::shared_ptr<IQelDBFieldProperties>& properties) = 0;
  virtual std::shared_ptr<IQelDBFieldPropertiesList> GetFieldPropertiesList() = 0;
};

/// A row of values by position.
class KORVANE_API IQelDBRow : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{0683DE44-B561-4CFC-888E-7369FFFE77E4}");
  ~IQelDBRow() override;

  /// An empty text for an index at or beyond Count; raises for a negative one.
  virtual Variant GetValue(std::int32_t index) = 0;
  /// Grows the row to index + 1 when needed; raises for a negative index.
  virtual void SetValue(std::int32_t index, const Variant& value) = 0;
  virtual std::int32_t Count() = 0;
};

/// Rows by position.
class KORVANE_API IQelDBRecordSet : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{C9D20D59-3CD2-4A43-88DB-7D0048216776}");
  ~IQelDBRecordSet() override;

  /// Null for an index at or beyond Count; raises for a negative one.
  virtual std::shared_ptr<IQelDBRow> GetRow(std::int32_t index) = 0;
  /// Grows the set to index + 1 when needed; raises for a negative index.
  virtual void SetRow(std::int32_t index, const std::shared_ptr<IQelDBRow>& row) = 0;
  virtual std::int32_t Count() = 0;
};

}  // namespace korvane
