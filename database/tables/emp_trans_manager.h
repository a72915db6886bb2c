#pragma once
// The typed list of punch rows and the manager of one employee's punches
// while they are edited (added and removed, each undoable) and saved in one
// transaction.
#include <cstdint>
#include <memory>

#include "database/base_list.h"
#include "database/tables/emp_transactions.h"
#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

namespace korvane {

/// TRANSACTIONS rows.
class KORVANE_API IQelEmpTransactions : public virtual IQelBaseList {
 public:
  static constexpr Guid IID = Guid::Parse("{6B0A1E7D-3C55-4E0B-9A61-2F7C8D94B1A3}");
  ~IQelEmpTransactions() override;
  /// The first row stamped exactly at the time; -1 when none is.
  virtual std::int32_t IndexOfDtTmStamp(TDateTime time) = 0;
  /// The row of IndexOfDtTmStamp, or none.
  virtual void FindByDtTmStamp(std::shared_ptr<IQelEmpTransEntry>& entry, TDateTime time) = 0;
  /// The row at the position; none for a position outside the list.
  virtual void GetTrans(std::int32_t index, std::shared_ptr<IQelEmpTransEntry>& entry) = 0;
  /// Orders the rows by time, rows of equal times keeping their order; true.
  virtual bool SortByDtTmStamp() = 0;
};

class KORVANE_API TQelEmpTransactions : public TQelBaseList, public virtual IQelEmpTransactions {
 public:
  TQelEmpTransactions();
  ~TQelEmpTransactions() override;
  std::int32_t IndexOfDtTmStamp(TDateTime time) override;
  void FindByDtTmStamp(std::shared_ptr<IQelEmpTransEntry>& entry, TDateTime time) override;
  void GetTrans(std::int32_t index, std::shared_ptr<IQelEmpTransEntry>& entry) override;
  bool SortByDtTmStamp() override;
};

/// One employee's punches while they are edited. Rows are shared between the
/// lists, never copied. Save writes the added and removed rows in one
/// transaction and, only once it has committed, makes the current list the
/// stored one.
class KORVANE_API IQelEmpTransMgr : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{0E5C7A2B-91D4-4F63-8B27-5A3E6C1D9F04}");
  ~IQelEmpTransMgr() override;
  /// The current list becomes the stored one again; nothing added or removed.
  virtual void Revert() = 0;
  /// False, changing nothing, when the transaction cannot begin, a write or
  /// the commit fails; raises for a connection other than the rows' tables'.
  virtual bool Save(IQelDBConnection& connection) = 0;
  virtual void AcceptChanges() = 0;
  /// False when the current list holds a row of exactly that time.
  virtual bool AddTrans(const std::shared_ptr<IQelEmpTransEntry>& entry) = 0;
  virtual bool UndoAddTrans() = 0;
  virtual bool RemoveTrans(TDateTime time) = 0;
  virtual bool UndoRemoveTrans() = 0;
  virtual std::shared_ptr<IQelEmpTransactions> GetStoredList() = 0;
  virtual std::shared_ptr<IQelEmpTransactions> GetAddedList() = 0;
  virtual std::shared_ptr<IQelEmpTransactions> GetRemovedList() = 0;
  virtual std::shared_ptr<IQelEmpTransactions> GetCurrentList() = 0;
  virtual void SetStoredList(std::shared_ptr<IQelEmpTransactions> list) = 0;
  virtual void SetAddedList(std::shared_ptr<IQelEmpTransactions> list) = 0;
  virtual void SetRemovedList(std::shared_ptr<IQelEmpTransactions> list) = 0;
  virtual void SetCurrentList(std::shared_ptr<IQelEmpTransactions> list) = 0;
};

class KORVANE_API TQelEmpTransMgr : public virtual IQelEmpTransMgr {
 public:
  TQelEmpTransMgr();
  ~TQelEmpTransMgr() override;
  void Revert() override;
  bool Save(IQelDBConnection& connection) override;
  void AcceptChanges() override;
  bool AddTrans(const std::shared_ptr<IQelEmpTransEntry>& entry) override;
  bool UndoAddTrans() override;
  bool RemoveTrans(TDateTime time) override;
  bool UndoRemoveTrans() override;
  std::shared_ptr<IQelEmpTransactions> GetStoredList() override { return stored_; }
  std::shared_ptr<IQelEmpTransactions> GetAddedList() override { return added_; }
  std::shared_ptr<IQelEmpTransactions> GetRemovedList() override { return removed_; }
  std::shared_ptr<IQelEmpTransactions> GetCurrentList() override { return current_; }
  void SetStoredList(std::shared_ptr<IQelEmpTransactions> list) override { stored_ = std::move(list); }
  void SetAddedList(std::shared_ptr<IQelEmpTransactions> list) override { added_ = std::move(list); }
  void SetRemovedList(std::shared_ptr<IQelEmpTransactions> list) override { removed_ = std::move(list); }
  void SetCurrentList(std::shared_ptr<IQelEmpTransactions> list) override { current_ = std::move(list); }

 private:
  std::shared_ptr<IQelEmpTransactions> stored_;
  std::shared_ptr<IQelEmpTransactions> added_;
  std::shared_ptr<IQelEmpTransactions> removed_;
  std::shared_ptr<IQelEmpTransactions> current_;
};

}  // namespace korvane
