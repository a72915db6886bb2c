// Views of the configuration classes' sheets, rows, columns and cells as the
// report reads them; nothing is copied.
#include "reports/sheet_source_adapter.h"

#include "reports/sheet_source.h"
#include "system/config/spreadsheets_intf.h"

namespace korvane {

namespace {

class ColumnView final : public ISheetSourceColumn {
 public:
  explicit ColumnView(std::shared_ptr<IQelSpreadSheetColumn> column) : column_(std::move(column)) {}
  std::string RawCaption() override { return column_->GetRawCaption(); }
  std::int32_t Width() override { return column_->GetWidth(); }
  std::int32_t HAlign() override { return column_->GetHAlign(); }
  std::int32_t GroupingAttribute() override { return column_->GetGroupingAttribute(); }
  std::int32_t GroupingSummaryDataType() override { return column_->GetGroupingSummaryDataType(); }

 private:
  std::shared_ptr<IQelSpreadSheetColumn> column_;
};

class CellView final : public ISheetSourceCell {
 public:
  explicit CellView(std::shared_ptr<IQelSpreadSheetCell> cell) : cell_(std::move(cell)) {}
  std::string RawData() override { return cell_->GetRawData(); }
  std::string RenderData() override { return cell_->GetRenderData(); }
  std::int32_t GroupingAttribute() override { return cell_->GetGroupingAttribute(); }
  std::int32_t GroupingSummaryDataType() override { return cell_->GetGroupingSummaryDataType(); }
  Variant Value() override { return cell_->GetValue(); }
  std::int32_t TextColor() override { return cell_->GetTextColor(); }
  std::int32_t BGColor() override { return cell_->GetBGColor(); }
  std::int32_t TextAttributes() override { return cell_->GetTextAttributes(); }
  std::int32_t BorderMask() override { return cell_->GetBorderMask(); }
  std::int32_t OverrideFontSize() override { return cell_->GetOverrideFontSize(); }

 private:
  std::shared_ptr<IQelSpreadSheetCell> cell_;
};

class RowView final : public ISheetSourceRow {
 public:
  explicit RowView(std::shared_ptr<IQelSpreadSheetRow> row) : row_(std::move(row)) {}
  std::int32_t CellCount() override {
    auto cells = row_->GetCells();
    return cells ? cells->GetCount() : 0;
  }
  std::shared_ptr<ISheetSourceCell> Cell(std::int32_t index) override {
    std::shared_ptr<IQelSpreadSheetCell> cell;
    row_->GetCells()->GetItem(index, cell);
    return std::make_shared<CellView>(cell);
  }
  std::int32_t GroupingPosition() override { return row_->GetGroupingPosition(); }
  bool ForceNewPage() override { return row_->GetForceNewPage(); }
  std::int32_t PersistentSpreadSheetCount() override { return row_->GetPersistentSpreadSheets()->GetCount(); }
  std::shared_ptr<ISheetSource> PersistentSpreadSheet(std::int32_t index) override {
    std::shared_ptr<IQelPersistentSpreadSheet> sheet;
    row_->GetPersistentSpreadSheets()->GetItem(index, sheet);
    return SheetSourceOf(sheet);
  }

 private:
  std::shared_ptr<IQelSpreadSheetRow> row_;
};

class SheetView final : public ISheetSource {
 public:
  explicit SheetView(std::shared_ptr<IQelPersistentSpreadSheet> sheet) : sheet_(std::move(sheet)) {}
  std::string Name() override { return sheet_->GetName(); }
  std::string Caption() override { return sheet_->GetCaption(); }
  std::int32_t ColumnCount() override {
    auto columns = sheet_->GetColumns();
    return columns ? columns->GetCount() : 0;
  }
  std::shared_ptr<ISheetSourceColumn> Column(std::int32_t index) override {
    std::shared_ptr<IQelSpreadSheetColumn> column;
    sheet_->GetColumns()->GetItem(index, column);
    return std::make_shared<ColumnView>(column);
  }
  std::int32_t RowCount() override {
    auto rows = sheet_->GetRows();
    return rows ? rows->GetCount() : 0;
  }
  std::shared_ptr<ISheetSourceRow> Row(std::int32_t index) override {
    std::shared_ptr<IQelSpreadSheetRow> row;
    sheet_->GetRows()->GetItem(index, row);
    return std::make_shared<RowView>(row);
  }
  std::shared_ptr<ISheetSourceRow> SummaryRow() override {
    auto row = sheet_->GetSummaryRow();
    return row ? std::make_shared<RowView>(row) : nullptr;
  }
  bool SummaryInHeader() override { return sheet_->GetSummaryInHeader(); }
  bool MakeSummaryRow() override { return sheet_->GetMakeSummaryRow(); }
  bool RepeatHeader() override { return sheet_->GetRepeatHeader(); }
  bool Landscape() override { return sheet_->GetLandscape(); }
  bool RepeatHeaderNewPage() override { return sheet_->GetRepeatHeaderNewPage(); }
  bool NewGroupNewPage() override { return sheet_->GetNewGroupNewPage(); }
  bool CompressDuplicates() override { return sheet_->GetCompressDuplicates(); }
  bool EndingSpacer() override { return sheet_->GetEndingSpacer(); }
  bool IncludeGrandTotals() override { return sheet_->GetIncludeGrandTotals(); }
  std::int32_t RepeatHeaderNewPageFrequency() override { return sheet_->GetRepeatHeaderNewPageFrequency(); }
  std::int32_t HeaderHeight() override { return sheet_->GetHeaderHeight(); }
  std::int32_t PaperSize() override { return sheet_->GetPaperSize(); }
  std::int32_t HeaderFontSize() override { return sheet_->GetHeaderFontSize(); }
  std::int32_t BodyFontSize() override { return sheet_->GetBodyFontSize(); }
  std::int32_t HeaderShading() override { return sheet_->GetHeaderShading(); }
  std::int32_t SubHeaderShading() override { return sheet_->GetSubHeaderShading(); }
  double ExtraMarginWidth() override { return sheet_->GetExtraMarginWidth(); }

 private:
  std::shared_ptr<IQelPersistentSpreadSheet> sheet_;
};

}  // namespace

std::shared_ptr<ISheetSource> SheetSourceOf(const std::shared_ptr<IQelPersistentSpreadSheet>& sheet) {
  return sheet ? std::make_shared<SheetView>(sheet) : nullptr;
}

}  // namespace korvane
