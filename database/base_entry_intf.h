#pragma once
// The interface of every row object: one row of a table, its values in a
// record, its state, and its way back to the database through its table.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/qeldb_fwd.h"
#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"
#include "foundation/core/variant.h"

namespace korvane {

class IQelDBTable;

/// The states of a row.
namespace entry_state {
inline constexpr std::int32_t New = 0;                // holds no values
inline constexpr std::int32_t NewWithValues = 1;      // to be inserted
inline constexpr std::int32_t Stored = 2;             // stored and unchanged
inline constexpr std::int32_t Changed = 3;            // stored, to be updated
inline constexpr std::int32_t MarkedForDeletion = 4;  // stored, to be deleted
inline constexpr std::int32_t Discarded = 5;          // new and never stored
inline constexpr std::int32_t Deleted = 6;            // deleted from the database
}  // namespace entry_state

/// One row of a table. A row keeps its table weakly: the table object must
/// outlive every use of the row that reaches the table, and such a use raises
/// Exception once the table is gone. Typed row interfaces derive
/// `public virtual IQelBaseEntry`.
class KORVANE_API IQelBaseEntry : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{988899F6-4784-4084-8C80-62CB9AB0E8DF}");
  ~IQelBaseEntry() override;

  /// The class name of the row object ("TQelBaseEntry" for the base).
  virtual std::string GetClassName() = 0;
  /// New (0) becomes to be inserted (1), stored (2) becomes changed (3).
  virtual void Touch() = 0;
  /// State 1, 3 or 4.
  virtual bool IsModified() = 0;
  /// Frees the work buffer; reserves a zeroed one of size bytes when size > 0.
  virtual void AllocRecordBuffer(std::int32_t size) = 0;
  /// Writes the row back as its state asks: insert, update or delete.
  virtual bool Save() = 0;
  /// False in state 6; otherwise the table's Delete.
  virtual bool DeleteFromDB() = 0;
  /// New rows become discarded (5), stored ones marked for deletion (4); true.
  virtual bool MarkDeleted() = 0;
  /// False in state 6; otherwise the table's Refresh, and state 2.
  virtual bool Refresh() = 0;
  virtual bool Insert() = 0;
  /// The table's InsertFast of the record; state 2 on success.
  virtual bool InsertFast() = 0;
  /// Null when the row holds no record or a record given by reference is gone.
  virtual std::shared_ptr<IQelDBRecord> GetRecord() = 0;
  /// Uses the record without keeping it alive; state 2.
  virtual void SetRecordRef(const std::shared_ptr<IQelDBRecord>& record) = 0;
  /// Uses and keeps the record; state 2.
  virtual void SetRecord(const std::shared_ptr<IQelDBRecord>& record) = 0;
  virtual std::int32_t GetListIndex() = 0;
  virtual void SetListIndex(std::int32_t index) = 0;
  virtual std::int32_t GetState() = 0;
  virtual void SetState(std::int32_t state) = 0;
  /// Null until SetTable, and once the table is gone.
  virtual std::shared_ptr<IQelDBTable> GetTable() = 0;
  /// Kept weakly.
  virtual void SetTable(const std::shared_ptr<IQelDBTable>& table) = 0;
  /// Raises "AssignFieldValueByName [...]" for a name that is no column.
  virtual void AssignFieldValueByName(std::string_view name, const Variant& value) = 0;
  /// The column's value; integer 0 for a column the record does not hold.
  virtual Variant GetFieldValueByName(std::string_view name) = 0;
  virtual void AssignFieldValueByIndex(std::int32_t position, const Variant& value) = 0;
  virtual Variant GetFieldValueByIndex(std::int32_t position) = 0;
  /// The identity column's value; false (value 0) when the table has none.
  virtual bool GetAutoIncValue(std::int32_t& value) = 0;
  /// Raises "No AutoInc field for table <name>" when the table has none.
  virtual std::string GetAutoIncFieldName() = 0;
  virtual std::int32_t GetUniqueID() = 0;
  virtual void SetUniqueID(std::int32_t value) = 0;
  /// State 4 or 5.
  virtual bool IsDeleted() = 0;
  /// Keeps the column out of Update; each position once.
  virtual void AddSkipField(std::int32_t position) = 0;
  virtual std::int32_t SkipFieldCount() = 0;
  /// Raises Exception for an index outside 0..SkipFieldCount-1.
  virtual std::int32_t GetSkipField(std::int32_t index) = 0;
  virtual bool IsSkipField(std::int32_t position) = 0;
  virtual std::string ValuesAsTabDelimited() = 0;
  virtual void ValuesFromTabDelimited(std::string_view text) = 0;
  virtual std::shared_ptr<IInterface> GetExtension() = 0;
  virtual void Notify(const Variant& argument) = 0;
};

}  // namespace korvane
