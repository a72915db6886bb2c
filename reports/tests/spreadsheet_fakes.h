#pragma once
// Small stand-ins for the system object and persistent sheets, with the
// defaults a saved sheet has, and builders for sheets of text cells.
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "reports/sheet_source.h"
#include "system/core/qelsys_intf.h"
#include "system/core/tests/qelsys_double.h"

namespace korvane::testing {

struct FakeDataPres : IQelDataPres {
  bool fail = false;
  std::string HoursText(std::int32_t minutes) override {
    if (fail) throw Exception("no presentation");
    return Format("%d:%02d", minutes / 60, minutes % 60);
  }
  std::string HoursTextOfReal(double hours) override { return Format("%.2f h", hours); }
  std::string DollarsText(float dollars) override { return Format("$%.2f", dollars); }
};

struct FakeUserData : IQelUserData {
  std::shared_ptr<FakeDataPres> pres = std::make_shared<FakeDataPres>();
  void GetDataPres(std::shared_ptr<IQelDataPres>& out) override { out = pres; }
};

struct FakeSys : TestQelSys {
  std::shared_ptr<FakeUserData> user = std::make_shared<FakeUserData>();
  bool hosted = false;
  std::string version = "v1.00.00";
  void GetQelUserData(std::shared_ptr<IQelUserData>& out) override { out = user; }
  bool GetHostedService() override { return hosted; }
  void GetProductVersion(std::string& out) override { out = version; }
};

struct FakeColumn : ISheetSourceColumn {
  std::string caption;
  std::int32_t width = 50, hAlign = 0, attribute = 0, kind = 0;
  bool fail = false;
  std::string RawCaption() override {
    if (fail) throw Exception("no caption");
    return caption;
  }
  std::int32_t Width() override { return width; }
  std::int32_t HAlign() override { return hAlign; }
  std::int32_t GroupingAttribute() override { return attribute; }
  std::int32_t GroupingSummaryDataType() override { return kind; }
};

struct FakeCell : ISheetSourceCell {
  std::string raw;
  std::int32_t attribute = 0, kind = 0;
  Variant value;
  std::int32_t textColor = 0, bgColor = 0xFFFFFF, textAttributes = 0, borderMask = 0, fontSize = 0;
  std::string RawData() override { return raw; }
  std::string RenderData() override { return raw; }
  std::int32_t GroupingAttribute() override { return attribute; }
  std::int32_t GroupingSummaryDataType() override { return kind; }
  Variant Value() override { return value; }
  std::int32_t TextColor() override { return textColor; }
  std::int32_t BGColor() override { return bgColor; }
  std::int32_t TextAttributes() override { return textAttributes; }
  std::int32_t BorderMask() override { return borderMask; }
  std::int32_t OverrideFontSize() override { return fontSize; }
};

struct FakeSheet;

struct FakeRow : ISheetSourceRow {
  std::vector<std::shared_ptr<FakeCell>> cells;
  std::int32_t position = 0;
  bool newPage = false;
  std::vector<std::shared_ptr<ISheetSource>> sheets;
  std::int32_t CellCount() override { return static_cast<std::int32_t>(cells.size()); }
  std::shared_ptr<ISheetSourceCell> Cell(std::int32_t i) override { return cells.at(i); }
  std::int32_t GroupingPosition() override { return position; }
  bool ForceNewPage() override { return newPage; }
  std::int32_t PersistentSpreadSheetCount() override { return static_cast<std::int32_t>(sheets.size()); }
  std::shared_ptr<ISheetSource> PersistentSpreadSheet(std::int32_t i) override { return sheets.at(i); }
};

struct FakeSheet : ISheetSource {
  std::string name = "Sheet", caption;
  std::vector<std::shared_ptr<FakeColumn>> columns;
  std::vector<std::shared_ptr<FakeRow>> rows;
  std::shared_ptr<FakeRow> summary = std::make_shared<FakeRow>();
  bool summaryInHeader = true, makeSummaryRow = true, repeatHeader = false, landscape = false,
       repeatHeaderNewPage = true, newGroupNewPage = false, compressDuplicates = true, endingSpacer = true,
       includeGrandTotals = false;
  std::int32_t frequency = 1, headerHeight = 42, paperSize = 0, headerFontSize = 8, bodyFontSize = 8,
               headerShading = 60, subHeaderShading = 10;
  double extraMargin = 0;

  std::string Name() override { return name; }
  std::string Caption() override { return caption; }
  std::int32_t ColumnCount() override { return static_cast<std::int32_t>(columns.size()); }
  std::shared_ptr<ISheetSourceColumn> Column(std::int32_t i) override { return columns.at(i); }
  std::int32_t RowCount() override { return static_cast<std::int32_t>(rows.size()); }
  std::shared_ptr<ISheetSourceRow> Row(std::int32_t i) override { return rows.at(i); }
  std::shared_ptr<ISheetSourceRow> SummaryRow() override { return summary; }
  bool SummaryInHeader() override { return summaryInHeader; }
  bool MakeSummaryRow() override { return makeSummaryRow; }
  bool RepeatHeader() override { return repeatHeader; }
  bool Landscape() override { return landscape; }
  bool RepeatHeaderNewPage() override { return repeatHeaderNewPage; }
  bool NewGroupNewPage() override { return newGroupNewPage; }
  bool CompressDuplicates() override { return compressDuplicates; }
  bool EndingSpacer() override { return endingSpacer; }
  bool IncludeGrandTotals() override { return includeGrandTotals; }
  std::int32_t RepeatHeaderNewPageFrequency() override { return frequency; }
  std::int32_t HeaderHeight() override { return headerHeight; }
  std::int32_t PaperSize() override { return paperSize; }
  std::int32_t HeaderFontSize() override { return headerFontSize; }
  std::int32_t BodyFontSize() override { return bodyFontSize; }
  std::int32_t HeaderShading() override { return headerShading; }
  std::int32_t SubHeaderShading() override { return subHeaderShading; }
  double ExtraMarginWidth() override { return extraMargin; }

  FakeColumn& AddColumn(const std::string& heading, std::int32_t width = 100) {
    columns.push_back(std::make_shared<FakeColumn>());
    columns.back()->caption = heading;
    columns.back()->width = width;
    return *columns.back();
  }
  FakeRow& AddRow(const std::vector<std::string>& texts, std::int32_t position = 0) {
    rows.push_back(std::make_shared<FakeRow>());
    rows.back()->position = position;
    for (const auto& t : texts) {
      rows.back()->cells.push_back(std::make_shared<FakeCell>());
      rows.back()->cells.back()->raw = t;
    }
    return *rows.back();
  }
  void SetSummary(const std::vector<std::string>& texts) {
    summary->cells.clear();
    for (const auto& t : texts) {
      summary->cells.push_back(std::make_shared<FakeCell>());
      summary->cells.back()->raw = t;
    }
  }
};

}  // namespace korvane::testing
