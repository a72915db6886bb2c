#pragma once
// The list of row objects a table query returns.
#include <cstdint>
#include <memory>
#include <vector>

#include "database/base_list_intf.h"
#include "foundation/core/api.h"

namespace korvane {

class KORVANE_API TQelBaseList : public virtual IQelBaseList {
 public:
  TQelBaseList();
  ~TQelBaseList() override;
  TQelBaseList(const TQelBaseList&) = delete;
  TQelBaseList& operator=(const TQelBaseList&) = delete;

  void Add(const std::shared_ptr<IQelBaseEntry>& entry) override;
  void Insert(std::int32_t index, const std::shared_ptr<IQelBaseEntry>& entry) override;
  std::shared_ptr<IQelBaseEntry> GetItem(std::int32_t index) override;
  bool Delete(std::int32_t index) override;
  bool DeleteAll() override;
  std::int32_t Count() override;
  bool IsChanged() override;
  void SetChanged(bool changed) override;
  bool SaveAll() override;
  bool InsertAllFast() override;
  void Clear() override;
  bool DeleteAllFromDB() override;

 private:
  std::vector<std::shared_ptr<IQelBaseEntry>> items_;
  bool changed_ = false;
};

}  // namespace korvane
