#pragma once
// The list of supervisor edits and the manager of one employee's edits while
// they are changed: added, removed and changed edits, an undo stack, and a
// save in one transaction.
#include <cstdint>
#include <memory>
#include <vector>

#include "database/base_list.h"
#include "database/tables/supervisor_edits.h"
#include "foundation/core/api.h"

namespace korvane {

/// Supervisor-edit rows.
class KORVANE_API IQelSupEditsList : public virtual IQelBaseList {
 public:
  static constexpr Guid IID = Guid::Parse("{ECCE4D3D-B6B6-4AEB-A8B9-DF7530ECC1F2}");
  ~IQelSupEditsList() override;
  /// The first row that identifies the same edit (type, user name, effective
  /// day and time or pay designation, entry moment and, for type 16, the
  /// workgroup; years compared by their last two digits, times to the
  /// second); -1 when none does.
  virtual std::int32_t IndexOfEdit(IQelSupEditEntry& edit) = 0;
  /// The row at the position; none for a position outside the list.
  virtual void GetEdit(std::int32_t index, std::shared_ptr<IQelSupEditEntry>& edit) = 0;
};

class KORVANE_API TQelSupEditsList : public TQelBaseList, public virtual IQelSupEditsList {
 public:
  TQelSupEditsList();
  ~TQelSupEditsList() override;
  std::int32_t IndexOfEdit(IQelSupEditEntry& edit) override;
  void GetEdit(std::int32_t index, std::shared_ptr<IQelSupEditEntry>& edit) override;
};

/// One employee's supervisor edits while they are changed. Rows are shared
/// between the lists, never copied. Undo codes: 0 an add, 1 a removal, 2 a
/// change (on top of the 1 and 0 the change pushed).
class KORVANE_API IQelSupEditsMgr : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{66FC3815-FD15-4E57-9716-D9DBC3E8F082}");
  ~IQelSupEditsMgr() override;
  virtual void Reset() = 0;
  /// Inserts the added and deletes the removed edits in one transaction and,
  /// once it has committed, makes the current edits the baseline. False,
  /// changing nothing, when the transaction cannot begin, a write or the
  /// commit fails; raises for a connection other than the rows' tables'.
  virtual bool Save(IQelDBConnection& connection) = 0;
  virtual void AcceptChanges() = 0;
  virtual bool AddEdit(const std::shared_ptr<IQelSupEditEntry>& edit) = 0;
  virtual bool UndoAdd() = 0;
  virtual bool RemoveEdit(IQelSupEditEntry& edit) = 0;
  virtual bool UndoRemove() = 0;
  virtual std::shared_ptr<IQelSupEditsList> GetBaselineEdits() = 0;
  virtual std::shared_ptr<IQelSupEditsList> GetAddedEdits() = 0;
  virtual std::shared_ptr<IQelSupEditsList> GetRemovedEdits() = 0;
  virtual std::shared_ptr<IQelSupEditsList> GetCurrentEdits() = 0;
  virtual void SetBaselineEdits(std::shared_ptr<IQelSupEditsList> list) = 0;
  virtual void SetAddedEdits(std::shared_ptr<IQelSupEditsList> list) = 0;
  virtual void SetRemovedEdits(std::shared_ptr<IQelSupEditsList> list) = 0;
  virtual void SetCurrentEdits(std::shared_ptr<IQelSupEditsList> list) = 0;
  virtual void PushAction(std::int32_t code) = 0;
  virtual void PopAction() = 0;
  virtual bool Undo() = 0;
  virtual bool ChangeEdit(const std::shared_ptr<IQelSupEditEntry>& edit) = 0;
  /// The undo stack, bottom first.
  virtual std::vector<std::int32_t> GetActions() = 0;
};

class KORVANE_API TQelSupEditsMgr : public virtual IQelSupEditsMgr {
 public:
  TQelSupEditsMgr();
  ~TQelSupEditsMgr() override;
  void Reset() override;
  bool Save(IQelDBConnection& connection) override;
  void AcceptChanges() override;
  bool AddEdit(const std::shared_ptr<IQelSupEditEntry>& edit) override;
  bool UndoAdd() override;
  bool RemoveEdit(IQelSupEditEntry& edit) override;
  bool UndoRemove() override;
  std::shared_ptr<IQelSupEditsList> GetBaselineEdits() override { return baseline_; }
  std::shared_ptr<IQelSupEditsList> GetAddedEdits() override { return added_; }
  std::shared_ptr<IQelSupEditsList> GetRemovedEdits() override { return removed_; }
  std::shared_ptr<IQelSupEditsList> GetCurrentEdits() override { return current_; }
  void SetBaselineEdits(std::shared_ptr<IQelSupEditsList> list) override { baseline_ = std::move(list); }
  void SetAddedEdits(std::shared_ptr<IQelSupEditsList> list) override { added_ = std::move(list); }
  void SetRemovedEdits(std::shared_ptr<IQelSupEditsList> list) override { removed_ = std::move(list); }
  void SetCurrentEdits(std::shared_ptr<IQelSupEditsList> list) override { current_ = std::move(list); }
  void PushAction(std::int32_t code) override { actions_.push_back(code); }
  void PopAction() override;
  bool Undo() override;
  bool ChangeEdit(const std::shared_ptr<IQelSupEditEntry>& edit) override;
  std::vector<std::int32_t> GetActions() override { return actions_; }

 private:
  std::shared_ptr<IQelSupEditsList> baseline_;
  std::shared_ptr<IQelSupEditsList> added_;
  std::shared_ptr<IQelSupEditsList> removed_;
  std::shared_ptr<IQelSupEditsList> current_;
  std::vector<std::int32_t> actions_;
};

}  // namespace korvane
