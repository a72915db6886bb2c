#pragma once
// The classes behind the result-set interfaces. None of them locks: each
// object belongs to the thread that holds it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/result_set_intf.h"
#include "foundation/core/api.h"
#include "foundation/core/variant.h"

namespace korvane {

class KORVANE_API TQelDBField : public IQelDBField {
 public:
  TQelDBField();
  ~TQelDBField() override;

  void SetRecord(const std::shared_ptr<IQelDBRecord>& record) override;
  std::shared_ptr<IQelDBRecord> GetRecord() override;
  std::int32_t GetIndex() override;
  void SetIndex(std::int32_t index) override;
  void SetValue(const Variant& value) override;
  Variant GetValue() override;
  std::string GetAsString() override;
  bool IsNull() override;
  std::string GetName() override;
  void SetName(std::string_view name) override;

 private:
  Variant value_;
  std::int32_t index_ = -1;
  std::weak_ptr<IQelDBRecord> record_;
  std::string name_;
};

class KORVANE_API TQelDBFieldProperties : public IQelDBFieldProperties {
 public:
  /// Every number 0, AllowNull and Unique false.
  TQelDBFieldProperties();
  ~TQelDBFieldProperties() override;

  /// The description of a schema column: field kind, size and length from
  /// its schema type and size, identity seed and increment, Unique and
  /// AllowNull from its flags, Attributes 0 and Index -1.
  static std::shared_ptr<TQelDBFieldProperties> FromFieldDef(const TQelDBFieldDefRec& definition);

  std::int32_t GetIndex() override;
  void SetIndex(std::int32_t index) override;
  std::string GetName() override;
  void SetName(std::string_view name) override;
  std::int32_t GetFieldType() override;
  void SetFieldType(std::int32_t fieldType) override;
  std::int32_t GetAttributes() override;
  void SetAttributes(std::int32_t attributes) override;
  std::int32_t GetSize() override;
  void SetSize(std::int32_t size) override;
  std::int32_t GetLength() override;
  void SetLength(std::int32_t length) override;
  std::int32_t GetIdentitySeed() override;
  void SetIdentitySeed(std::int32_t seed) override;
  std::int32_t GetIdentityIncrement() override;
  void SetIdentityIncrement(std::int32_t increment) override;
  bool GetAllowNull() override;
  void SetAllowNull(bool allowNull) override;
  bool GetUnique() override;
  void SetUnique(bool unique) override;
  bool IsAutoIncrement() override;

 private:
  std::string name_;
  std::int32_t fieldType_ = 0;
  std::int32_t attributes_ = 0;
  std::int32_t size_ = 0;
  std::int32_t length_ = 0;
  std::int32_t index_ = 0;
  std::int32_t identitySeed_ = 0;
  std::int32_t identityIncrement_ = 0;
  bool allowNull_ = false;
  bool unique_ = false;
};

class KORVANE_API TQelDBFieldList : public IQelDBFieldList {
 public:
  TQelDBFieldList();
  ~TQelDBFieldList() override;

  std::int32_t Count() override;
  bool Add(const std::shared_ptr<IQelDBField>& field) override;
  std::shared_ptr<IQelDBField> GetItem(std::int32_t index) override;
  bool GetFieldByIndexProperty(std::int32_t value, std::shared_ptr<IQelDBField>& field) override;
  bool FindByName(std::string_view name, std::shared_ptr<IQelDBField>& field) override;

 private:
  std::vector<std::shared_ptr<IQelDBField>> items_;
};

class KORVANE_API TQelDBFieldPropertiesList : public IQelDBFieldPropertiesList {
 public:
  TQelDBFieldPropertiesList();
  ~TQelDBFieldPropertiesList() override;

  std::int32_t Count() override;
  bool Add(const std::shared_ptr<IQelDBFieldProperties>& properties) override;
  std::shared_ptr<IQelDBFieldProperties> GetItem(std::int32_t index) override;
  std::int32_t IndexOfName(std::string_view name) override;
  std::shared_ptr<IQelDBFieldProperties> GetByName(std::string_view name) override;

 private:
  std::vector<std::shared_ptr<IQelDBFieldProperties>> items_;
};

class KORVANE_API TQelDBIndexProperties : public IQelDBIndexProperties {
 public:
  explicit TQelDBIndexProperties(const TQelDBIndexSegmentDefRec& segment);
  ~TQelDBIndexProperties() override;

  std::string GetName() override;
  std::uint8_t GetOption() override;
  std::uint32_t GetFieldIndex() override;
  std::uint32_t GetSegment() override;
  bool IsUnique() override;

 private:
  std::string name_;
  std::uint32_t fieldIndex_;
  std::uint32_t segment_;
  bool unique_;
  std::uint8_t option_;
};

class KORVANE_API TQelDBRecord : public IQelDBRecord {
 public:
  TQelDBRecord();
  ~TQelDBRecord() override;

  std::shared_ptr<IQelDBResultSet> GetResultSet() override;
  void SetResultSet(const std::shared_ptr<IQelDBResultSet>& resultSet) override;
  bool PackBuffer(std::span<std::uint8_t> buffer, std::int32_t count,
                  std::span<const TQelDBFieldDefRec> fieldDefs) override;
  std::int32_t GetIndex() override;
  void SetIndex(std::int32_t index) override;
  std::int32_t FieldCount() override;
  void AddField(const std::shared_ptr<IQelDBField>& field) override;
  std::shared_ptr<IQelDBField> GetField(std::int32_t index) override;
  bool FindField(std::string_view name, std::shared_ptr<IQelDBField>& field) override;
  void FindFieldQuiet(std::string_view name, std::shared_ptr<IQelDBField>& field) override;
  Variant GetValue(std::string_view name) override;
  bool GetFieldByIndexProperty(std::int32_t value, std::shared_ptr<IQelDBField>& field) override;
  std::int32_t GetKeyFieldIndex() override;
  void SetKeyFieldIndex(std::int32_t index) override;

 private:
  std::shared_ptr<IQelDBFieldList> fields_;
  std::int32_t index_ = -1;
  std::int32_t keyFieldIndex_ = 0;
  std::weak_ptr<IQelDBResultSet> resultSet_;
};

class KORVANE_API TQelDBResultSet : public IQelDBResultSet {
 public:
  TQelDBResultSet();
  ~TQelDBResultSet() override;

  void SetConnection(const std::shared_ptr<IQelDBConnection>& connection) override;
  std::shared_ptr<IQelDBConnection> GetConnection() override;
  std::int32_t RecordCount() override;
  std::shared_ptr<IQelDBRecord> GetRecord(std::int32_t index) override;
  bool AddRecord(const std::shared_ptr<IQelDBRecord>& record) override;
  std::int32_t IndexOfField(std::string_view name) override;
  void AddFieldProperties(const std::shared_ptr<IQelDBFieldProperties>& properties) override;
  std::shared_ptr<IQelDBFieldPropertiesList> GetFieldPropertiesList() override;

 private:
  std::vector<std::shared_ptr<IQelDBRecord>> records_;
  std::shared_ptr<IQelDBFieldPropertiesList> fieldProperties_;
  std::weak_ptr<IQelDBConnection> connection_;
};

class KORVANE_API TQelDBRow : public IQelDBRow {
 public:
  TQelDBRow();
  ~TQelDBRow() override;

  Variant GetValue(std::int32_t index) override;
  void SetValue(std::int32_t index, const Variant& value) override;
  std::int32_t Count() override;

 private:
  std::vector<Variant> values_;
};

class KORVANE_API TQelDBRecordSet : public IQelDBRecordSet {
 public:
  TQelDBRecordSet();
  ~TQelDBRecordSet() override;

  std::shared_ptr<IQelDBRow> GetRow(std::int32_t index) override;
  void SetRow(std::int32_t index, const std::shared_ptr<IQelDBRow>& row) override;
  std::int32_t Count() override;

 private:
  std::vector<std::shared_ptr<IQelDBRow>> rows_;
};

}  // namespace korvane
