#pragma once
// The list the schedule queries answer: rows reached as schedule rows.
#include <cstdint>
#include <memory>

#include "database/base_list.h"
#include "database/tables/schedules.h"
#include "foundation/core/api.h"
#include "foundation/core/guid.h"

namespace korvane {

class KORVANE_API IQelEmpSchList : public virtual IQelBaseList {
 public:
  static constexpr Guid IID = Guid::Parse("{893A8535-9160-4F9D-8AF7-1D55CE318DFF}");
  ~IQelEmpSchList() override;
  /// The row at the position (from 0) as a schedule row; empty outside the
  /// list or for a row of another kind.
  virtual void GetSchEntry(std::int32_t index, std::shared_ptr<IQelEmpSchEntry>& entry) = 0;
};

class KORVANE_API TQelEmpSchList : public TQelBaseList, public virtual IQelEmpSchList {
 public:
  TQelEmpSchList();
  ~TQelEmpSchList() override;
  void GetSchEntry(std::int32_t index, std::shared_ptr<IQelEmpSchEntry>& entry) override;
};

}  // namespace korvane
