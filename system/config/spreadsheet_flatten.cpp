// Flattening of three-dimensional sheets (see spreadsheet_flatten.h).
#include "system/config/spreadsheet_flatten.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "system/config/chained.h"
#include "system/config/spreadsheets_intf.h"

namespace korvane {

namespace {

constexpr std::int32_t kHiddenGroupColumn = 2;  // "Group but Column Hidden"
constexpr std::int32_t kGroupTotalsSheet = 1;   // "Group Totals"
constexpr std::int32_t kAllBorders = 15;

// The ratio in whole hundredths, taken from the single-precision value as a
// double (0.7 gives 69), kept inside the 32-bit range.
std::int64_t PercentOf(float ratio) {
  const double percent = std::trunc(static_cast<double>(ratio) * 100.0);
  if (!std::isfinite(percent)) return 0;
  constexpr double top = std::numeric_limits<std::int32_t>::max(), bottom = std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int64_t>(percent > top ? top : percent < bottom ? bottom : percent);
}

template <typename Visit>
void ForEachSubSheet(IQelSpreadSheetRow& row, Visit&& visit) {
  auto sheets = row.GetPersistentSpreadSheets();
  std::shared_ptr<IQelPersistentSpreadSheet> sheet;
  for (std::int32_t i = 0; i < sheets->GetCount(); ++i) {
    sheets->GetItem(i, sheet);
    if (sheet && sheet->GetSubSheetIdentifier() != kGroupTotalsSheet) visit(*sheet);
  }
}

std::int32_t CountOf(const std::shared_ptr<IQelSpreadSheetColumns>& list) { return list ? list->GetCount() : 0; }
std::int32_t CountOf(const std::shared_ptr<IQelSpreadSheetRows>& list) { return list ? list->GetCount() : 0; }
std::int32_t CountOf(const std::shared_ptr<IQelSpreadSheetCells>& list) { return list ? list->GetCount() : 0; }

class Flattening {
 public:
  explicit Flattening(IQelPersistentSpreadSheet& source)
      : source_(source), percent_(PercentOf(source.GetXMLSSShrinkRatio())) {}

  std::shared_ptr<IQelPersistentSpreadSheet> Run() {
    std::shared_ptr<IDataRegistryMultiValue> bag;
    source_.AsMultiValue(bag);
    GetQelPersistentSpreadSheetObj(target_, bag);
    target_->GetRows()->SetCount(0);
    target_->GetColumns()->SetCount(0);
    target_->SetHeaderHeight(Scale(source_.GetHeaderHeight()));
    RegisterColumns(0, source_.GetColumns());
    config::Chained("EvaluateSheetForColumnSets", [&] { EvaluateColumnSets(); });
    Build(source_);
    return target_;
  }

 private:
  std::int32_t Scale(std::int32_t width) const { return static_cast<std::int32_t>(percent_ * width / 100); }

  void EvaluateColumnSets() {
    auto rows = source_.GetRows();
    std::shared_ptr<IQelSpreadSheetRow> row;
    for (std::int32_t i = 0; i < CountOf(rows); ++i) {
      rows->GetItem(i, row);
      const int remembered = depth_;
      ForEachSubSheet(*row, [&](IQelPersistentSpreadSheet& sub) { RegisterColumns(++depth_, sub.GetColumns()); });
      depth_ = remembered;
    }
  }

  // The columns a depth contributes, once per depth.
  void RegisterColumns(int depth, const std::shared_ptr<IQelSpreadSheetColumns>& columns) {
    config::Chained("RegisterColumns", [&] {
      if (columnSets_.count(depth)) return;
      auto target = target_->GetColumns();
      std::int32_t added = 0;
      std::shared_ptr<IQelSpreadSheetColumn> column, copy, appended;
      std::shared_ptr<IDataRegistryMultiValue> bag;
      for (std::int32_t i = 0; i < CountOf(columns); ++i) {
        columns->GetItem(i, column);
        column->AsMultiValue(bag);
        target->CreateItem(bag, copy);
        if (copy->GetGroupingAttribute() == kHiddenGroupColumn) continue;
        copy->SetWidth(Scale(copy->GetWidth()));
        target->Add(copy, appended);
        ++added;
      }
      columnSets_[depth] = added;
    });
  }

  std::int32_t ColumnOffset(int depth) const {
    std::int32_t offset = 0;
    for (const auto& [setDepth, count] : columnSets_)
      if (setDepth < depth) offset += count;
    return offset;
  }

  void Build(IQelPersistentSpreadSheet& sheet) {
    config::Chained("BuildIntoNewSheet", [&] {
      auto rows = sheet.GetRows();
      auto columns = sheet.GetColumns();
      DebugOut(Format("BuildIntoNewSheet CurrentDepth:%d _EvalSheet.Rows:%d, _EvalSheet.Columns:%d", depth_,
                      CountOf(rows), CountOf(columns)));
      std::shared_ptr<IQelSpreadSheetRow> row, targetRow;
      for (std::int32_t i = 0; i < CountOf(rows); ++i) {
        rows->GetItem(i, row);
        config::Chained("SectionA", [&] { targetRow = TargetRow(i); });
        config::Chained("SectionB", [&] { CopyCells(sheet, *row, *targetRow, i); });
        config::Chained(Format("SectionC CurrentDepth:%d", depth_), [&] {
          const int remembered = depth_;
          ForEachSubSheet(*row, [&](IQelPersistentSpreadSheet& sub) {
            ++depth_;
            Build(sub);
          });
          depth_ = remembered;
        });
      }
    });
  }

  // A top-level row starts a new target row; rows of sub-sheets go to the
  // rows below it, which are added with empty bordered cells as needed.
  std::shared_ptr<IQelSpreadSheetRow> TargetRow(std::int32_t i) {
    auto rows = target_->GetRows();
    std::shared_ptr<IQelSpreadSheetRow> row;
    if (depth_ == 0) {
      target_->AddRow(row);
      rowIndex_ = rows->GetCount() - 1;
      return row;
    }
    const std::int32_t wanted = rowIndex_ + i;
    const std::int32_t sourceColumns = CountOf(source_.GetColumns());
    while (rows->GetCount() <= wanted) {
      target_->AddRow(row);
      std::shared_ptr<IQelSpreadSheetCell> cell;
      if (sourceColumns > 0) row->FillCellsUpTo(sourceColumns - 1, "", cell);
      target_->AddRowBorders(rows->GetCount() - 1, kAllBorders, row);
    }
    rows->GetItem(wanted, row);
    return row;
  }

  void CopyCells(IQelPersistentSpreadSheet& sheet, IQelSpreadSheetRow& row, IQelSpreadSheetRow& targetRow,
                 std::int32_t i) {
    const std::int32_t offset = ColumnOffset(depth_);
    auto cells = row.GetCells();
    auto columns = sheet.GetColumns();
    std::int32_t k = 0;
    std::shared_ptr<IQelSpreadSheetCell> cell, copy;
    std::shared_ptr<IQelSpreadSheetColumn> column;
    std::shared_ptr<IDataRegistryMultiValue> bag;
    for (std::int32_t c = 0; c < CountOf(cells); ++c) {
      if (c < CountOf(columns)) {
        columns->GetItem(c, column);
      } else {
        target_->GetColumns()->CreateItem(nullptr, column);
        DebugOut(Format("SectionB RowIndex:%d; CurrentDepth:%d ColOffset:%d ColIndex %d; _EvalSheet.Columns:%d; "
                        "QelSpreadSheetRow.Cells:%d; DefaultsBuilt",
                        i, depth_, offset, c, CountOf(columns), CountOf(cells)));
      }
      if (column->GetGroupingAttribute() == kHiddenGroupColumn) continue;
      targetRow.CellUpTo(offset + k, "", copy);
      cells->GetItem(c, cell);
      cell->AsMultiValue(bag);
      copy->PopulateFromMultiValue(bag);
      ++k;
    }
  }

  IQelPersistentSpreadSheet& source_;
  const std::int64_t percent_;
  std::shared_ptr<IQelPersistentSpreadSheet> target_;
  int depth_ = 0;
  std::int32_t rowIndex_ = 0;
  std::map<int, std::int32_t> columnSets_;  // depth -> columns it contributed
};

}  // namespace

void ReOrg3DPersistentSpreadSheet(std::shared_ptr<IQelPersistentSpreadSheet>& result,
                                  const std::shared_ptr<IQelPersistentSpreadSheet>& source) {
  config::Chained("ReOrg3DPersistentSpreadSheet", [&] {
    if (!source) throw Exception("no source sheet");
    result = Flattening(*source).Run();
  });
}

}  // namespace korvane
