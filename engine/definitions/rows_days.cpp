#include <algorithm>

#include "engine/definitions/rows_days_classes.h"
#include "system/config/list_search.h"

namespace korvane {

// Row look-ups scan from the first row; the lowest position wins.

std::int32_t TQelTimeCardRows::GetDopRowCount(std::int32_t dop) {
  return config::CountWhere<IQelTimeCardRow>(*this, [&](IQelTimeCardRow& row) { return row.GetDop() == dop; });
}

std::int32_t TQelTimeCardRows::GetDopRowCountTo(std::int32_t lastIndex, std::int32_t dop) {
  std::int32_t count = 0;
  const std::int32_t last = std::min(lastIndex, GetCount() - 1);
  for (std::int32_t i = 0; i <= last; ++i) {
    std::shared_ptr<IQelTimeCardRow> row;
    GetItem(i, row);
    if (row && row->GetDop() == dop) ++count;
  }
  return count;
}

std::int32_t TQelTimeCardRows::IndexOfRowType(std::int32_t rowType) {
  return config::IndexWhere<IQelTimeCardRow>(*this, [&](IQelTimeCardRow& row) { return row.GetRowType() == rowType; });
}

void TQelTimeCardRows::GetRowOfType(std::int32_t rowType, std::shared_ptr<IQelTimeCardRow>& row) {
  row = config::FirstWhere<IQelTimeCardRow>(*this, [&](IQelTimeCardRow& item) { return item.GetRowType() == rowType; });
}

std::int32_t TQelTimeCardRows::IndexOfRowTypeDop(std::int32_t rowType, std::int32_t dop) {
  return config::IndexWhere<IQelTimeCardRow>(
      *this, [&](IQelTimeCardRow& row) { return row.GetRowType() == rowType && row.GetDop() == dop; });
}

void TQelTimeCardRows::GetRowOfTypeDop(std::int32_t rowType, std::int32_t dop, std::shared_ptr<IQelTimeCardRow>& row) {
  row = config::FirstWhere<IQelTimeCardRow>(
      *this, [&](IQelTimeCardRow& item) { return item.GetRowType() == rowType && item.GetDop() == dop; });
}

}  // namespace korvane
