#pragma once
// The base class of every row object.
//
// A typed row class derives from TQelBaseEntry and its own interface (which
// derives `public virtual IQelBaseEntry`) and adds one getter and setter per
// column on GetFieldValueByName and AssignFieldValueByName. Rows are made by
// their table (MakeEntry of TQelDBTable), which binds them with SetTable.
//
// Lifetimes: the row keeps its table weakly (the table must outlive the row's
// use of it), a record given by SetRecordRef weakly (its giver keeps it
// alive), and a record given by SetRecord or made by the row strongly.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/base_entry_intf.h"
#include "foundation/core/api.h"

namespace korvane {

class KORVANE_API TQelBaseEntry : public virtual IQelBaseEntry {
 public:
  /// List index -1, state 0, no table, no record.
  TQelBaseEntry();
  ~TQelBaseEntry() override;
  TQelBaseEntry(const TQelBaseEntry&) = delete;
  TQelBaseEntry& operator=(const TQelBaseEntry&) = delete;

  std::string GetClassName() override;
  void Touch() override;
  bool IsModified() override;
  void AllocRecordBuffer(std::int32_t size) override;
  bool Save() override;
  bool DeleteFromDB() override;
  bool MarkDeleted() override;
  bool Refresh() override;
  bool Insert() override;
  bool InsertFast() override;
  std::shared_ptr<IQelDBRecord> GetRecord() override;
  void SetRecordRef(const std::shared_ptr<IQelDBRecord>& record) override;
  void SetRecord(const std::shared_ptr<IQelDBRecord>& record) override;
  std::int32_t GetListIndex() override;
  void SetListIndex(std::int32_t index) override;
  std::int32_t GetState() override;
  void SetState(std::int32_t state) override;
  std::shared_ptr<IQelDBTable> GetTable() override;
  void SetTable(const std::shared_ptr<IQelDBTable>& table) override;
  void AssignFieldValueByName(std::string_view name, const Variant& value) override;
  Variant GetFieldValueByName(std::string_view name) override;
  void AssignFieldValueByIndex(std::int32_t position, const Variant& value) override;
  Variant GetFieldValueByIndex(std::int32_t position) override;
  bool GetAutoIncValue(std::int32_t& value) override;
  std::string GetAutoIncFieldName() override;
  std::int32_t GetUniqueID() override;
  void SetUniqueID(std::int32_t value) override;
  bool IsDeleted() override;
  void AddSkipField(std::int32_t position) override;
  std::int32_t SkipFieldCount() override;
  std::int32_t GetSkipField(std::int32_t index) override;
  bool IsSkipField(std::int32_t position) override;
  std::string ValuesAsTabDelimited() override;
  void ValuesFromTabDelimited(std::string_view text) override;
  std::shared_ptr<IInterface> GetExtension() override;
  void Notify(const Variant& argument) override;

 protected:
  /// The work buffer AllocRecordBuffer reserved; empty when there is none.
  std::span<char> RecordBuffer() { return recordBuffer_; }

 private:
  /// Raises Exception when the row has no table or it is gone.
  std::shared_ptr<IQelDBTable> Table();

  std::int32_t listIndex_ = -1;
  std::int32_t state_ = entry_state::New;
  std::vector<char> recordBuffer_;
  std::weak_ptr<IQelDBTable> table_;
  std::weak_ptr<IQelDBRecord> record_;
  std::shared_ptr<IQelDBRecord> ownedRecord_;
  std::vector<std::int32_t> skipFields_;
};

}  // namespace korvane
