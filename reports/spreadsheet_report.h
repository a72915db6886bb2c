#pragma once
// Spreadsheet-style reports: a persistent sheet laid out as a viewer report
// with a title, column headings, grouped rows, summaries and nested sheets.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/core/api.h"
#include "reports/viewer_report.h"

namespace korvane {

class IQelSys;
class ISheetSource;

/// A viewer report with one current body table made on demand, report-wide
/// body and heading fonts, and cell operations that set everything in one call.
class KORVANE_API TEasierReport : public VqViewerReport::CReport {
 public:
  TEasierReport(void* ownerWindow, int format, const std::string& fileName);
  ~TEasierReport() override;

  int BodyFont = 0;
  int BodySize = 0;
  int HeadingFont = 0;
  int HeadingSize = 0;
  double CellGap = 0.05;
  double LeftIndent = 0;
  TPageMargins Margins;

  /// The current date and time as "mmm-dd yy hh:nnam/pm".
  static std::string FormatNow();
  /// Sheet width units in inches.
  double Scale(int units) const { return units * scale_; }

  /// Hands over the current table when it has rows (else drops it) and opens a new one.
  void NewBodyTable(bool keepRows);
  /// Hands over the current table (also without rows) and opens one that starts a page.
  void NewPageBodyTable();
  /// Hands the current table to the report.
  void EndBodyTable();
  /// A row of automatic height in the current table (opened when there is none).
  void NewRow();
  /// A row of automatic height in the page header.
  void NewHeaderRow();
  VqViewerReport::CColEntry* AddBodyCell(const std::string& text, int align, double width, std::int32_t textColour,
                                         int shading, int borderSides, int pointSize);
  void AddBoldBodyCell(const std::string& text, int align, double width, std::int32_t textColour, int shading,
                       int borderSides);
  /// Sets the point size of every cell of the current table's last row.
  void SetRowPointSize(int pointSize);
  VqViewerReport::CColEntry* AddHeaderCell(const std::string& text, int align, double width, int borderSides,
                                           std::int32_t textColour, int shading, int pointSize);
  void AddTitleCell(const std::string& text, int fontIndex, int pointSize, bool wide, int shading);
  /// A thin row holding one empty 4-point cell.
  void AddSpacerRow();

  /// The current body table; nullptr when there is none (tests).
  VqViewerReport::CGroupEntry* CurrentTable() const { return table_.get(); }

 private:
  std::unique_ptr<VqViewerReport::CGroupEntry> table_;
  double scale_ = 0.009;
};

/// Deepest nesting of sheets inside sheets that a report lays out.
inline constexpr int kMaxSheetNesting = 16;

/// Prints a persistent sheet.
class KORVANE_API TPersistentSpreadSheetReport : public TEasierReport {
 public:
  using TEasierReport::TEasierReport;
  ~TPersistentSpreadSheetReport() override;

  /// Lays the sheet out and builds the report. Errors arrive as "BuildReport
  /// [...]", also a failure of the output that the renderer reports ("Report [...]").
  void BuildReport(const std::shared_ptr<IQelSys>& system, const std::shared_ptr<ISheetSource>& sheet);
  /// Lays the sheet out without building (the first steps of BuildReport).
  void Compose(const std::shared_ptr<IQelSys>& system, const std::shared_ptr<ISheetSource>& sheet);

  /// The page size chosen for the sheet.
  double PageWidth() const { return pageWidth_; }
  double PageHeight() const { return pageHeight_; }
  bool Landscape() const { return landscape_; }

 private:
  double pageWidth_ = 8.5, pageHeight_ = 11.0;
  bool landscape_ = false;
};

/// A platform colour as a report colour (red in the low byte): system colours
/// (high byte $80) resolve through the platform's default colour table.
KORVANE_API std::int32_t ResolvePlatformColour(std::int32_t colour);

}  // namespace korvane
