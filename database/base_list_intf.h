#pragma once
// The interface of a list of row objects that a table query returns.
#include <cstdint>
#include <memory>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane {

class IQelBaseEntry;

/// Rows in positions 0..Count-1, each told its position (SetListIndex). The
/// list holds its rows and releases them when they are deleted from it, when
/// it is cleared and when it is destroyed.
///
/// It carries the identifier of IQelSimpleList but is a type of its own: the
/// two are never cast into each other.
class KORVANE_API IQelBaseList : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{40CB1484-2D9E-432E-8BFE-DCF42F0D4F2A}");
  ~IQelBaseList() override;

  /// Raises Exception for a null entry.
  virtual void Add(const std::shared_ptr<IQelBaseEntry>& entry) = 0;
  /// Raises Exception for an index outside 0..Count or a null entry.
  virtual void Insert(std::int32_t index, const std::shared_ptr<IQelBaseEntry>& entry) = 0;
  /// Raises Exception for an index outside 0..Count-1.
  virtual std::shared_ptr<IQelBaseEntry> GetItem(std::int32_t index) = 0;
  /// Removes the row from the list (not from the database); false for a bad index.
  virtual bool Delete(std::int32_t index) = 0;
  /// Delete from the last row down while the answer is true; the last answer.
  virtual bool DeleteAll() = 0;
  virtual std::int32_t Count() = 0;
  virtual bool IsChanged() = 0;
  virtual void SetChanged(bool changed) = 0;
  /// Save of each row from the first, stopping at the first false.
  virtual bool SaveAll() = 0;
  /// InsertFast of each row from the first, stopping at the first false.
  virtual bool InsertAllFast() = 0;
  virtual void Clear() = 0;
  /// DeleteFromDB of the last row, then its removal from the list, until the
  /// list is empty or a row could not be deleted.
  virtual bool DeleteAllFromDB() = 0;
};

}  // namespace korvane
