#include "reports/spreadsheet_report.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/core/variant.h"
#include "foundation/time/datetime.h"
#include "foundation/time/datetime_format.h"
#include "reports/sheet_source.h"
#include "system/core/qelsys_intf.h"

namespace korvane {

using VqViewerReport::CColEntry;
using VqViewerReport::kAlignCentre;
using VqViewerReport::kAlignLeft;
using VqViewerReport::kAlignRight;
using VqViewerReport::kBorderBottom;

// ---- Colours -----------------------------------------------------------------

std::int32_t ResolvePlatformColour(std::int32_t colour) {
  // The platform's default colours of its system colour indexes 0..30, as RGB.
  static constexpr std::uint32_t kSystemColours[] = {
      0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
      0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
      0xE3E3E3, 0x000000, 0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x0078D7, 0xF0F0F0};
  const auto value = static_cast<std::uint32_t>(colour);
  if ((value & 0xFF000000u) != 0x80000000u) return static_cast<std::int32_t>(value & 0xFFFFFF);
  const std::uint32_t index = value & 0xFF;
  if (index >= std::size(kSystemColours)) return 0;
  const std::uint32_t rgb = kSystemColours[index];
  return static_cast<std::int32_t>(Rgb(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                                       static_cast<int>(rgb & 0xFF)));
}

// ---- TEasierReport -----------------------------------------------------------

namespace {

// What the cell operations set on every cell they add.
void StyleCell(CColEntry& cell, int font, int pointSize, int align, int shading, int borderSides,
               std::int32_t textColour, int style) {
  cell.Format.FontIndex = font;
  cell.Format.PointSize = pointSize;
  cell.Format.HorzAlign = align;
  cell.Shading = shading;
  cell.BorderSides = borderSides;
  cell.BorderStyle = 1;
  cell.Format.TextColour = textColour;
  cell.Format.Style = style;
}

}  // namespace

TEasierReport::TEasierReport(void* ownerWindow, int format, const std::string& fileName)
    : CReport(ownerWindow, format, fileName) {}
TEasierReport::~TEasierReport() = default;

std::string TEasierReport::FormatNow() { return FormatDateTime("mmm-dd yy hh:nnam/pm", Now()); }

void TEasierReport::NewBodyTable(bool keepRows) {
  if (table_ && table_->Count() > 0) EndBodyTable();
  table_ = NewGroupTable(true, keepRows, LeftIndent, CellGap, false);
}

void TEasierReport::NewPageBodyTable() {
  if (table_) EndBodyTable();
  table_ = NewGroupTable(true, false, LeftIndent, CellGap, true);
}

void TEasierReport::EndBodyTable() { AddGroup(table_); }

void TEasierReport::NewRow() {
  if (!table_) NewBodyTable(true);
  table_->AddRow(0);
}

void TEasierReport::NewHeaderRow() { Header().AddRow(0); }

CColEntry* TEasierReport::AddBodyCell(const std::string& text, int align, double width, std::int32_t textColour,
                                      int shading, int borderSides, int pointSize) {
  if (!table_) NewBodyTable(true);
  if (table_->Count() == 0) NewRow();
  CColEntry* cell = table_->Rows.back()->AddCell(text, width);
  StyleCell(*cell, BodyFont, pointSize != 0 ? pointSize : BodySize, align, shading, borderSides, textColour, 0);
  return cell;
}

void TEasierReport::AddBoldBodyCell(const std::string& text, int align, double width, std::int32_t textColour,
                                    int shading, int borderSides) {
  AddBodyCell(text, align, width, textColour, shading, borderSides, BodySize)->Format.Style = kStyleBold;
}

void TEasierReport::SetRowPointSize(int pointSize) {
  if (!table_ || table_->Count() == 0) return;
  for (auto& cell : table_->Rows.back()->Cells) cell->Format.PointSize = pointSize;
}

CColEntry* TEasierReport::AddHeaderCell(const std::string& text, int align, double width, int borderSides,
                                        std::int32_t textColour, int shading, int pointSize) {
  auto& header = Header();
  header.CellGap = 0.05;
  if (header.Count() == 0) NewHeaderRow();
  CColEntry* cell = header.Rows.back()->AddCell(text, width);
  StyleCell(*cell, HeadingFont, pointSize != 0 ? pointSize : HeadingSize, align, shading, borderSides, textColour,
            kStyleBold);
  cell->Format.TopInset = 0.05;
  cell->Format.BottomInset = 0.05;
  return cell;
}

void TEasierReport::AddTitleCell(const std::string& text, int fontIndex, int pointSize, bool wide, int shading) {
  NewHeaderRow();
  CColEntry* cell = AddHeaderCell(text, kAlignLeft, wide ? 6.5 : 5.0, VqViewerReport::kBorderBox, 0, shading,
                                  pointSize);
  cell->Format.FontIndex = fontIndex;
}

void TEasierReport::AddSpacerRow() {
  NewRow();
  AddBodyCell("", kAlignLeft, 1.0, 0, 0, 0, 4);
}

// ---- The sheet writer --------------------------------------------------------

namespace {

using SheetPtr = std::shared_ptr<ISheetSource>;
using RowPtr = std::shared_ptr<ISheetSourceRow>;

constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr int kMaxContinuationRows = 10;

// Grouping attributes and positions.
constexpr int kColumnHidden = 2, kColumnSummed = 3;
constexpr int kCellGroupCaption = 1, kCellGroupLabel = 2, kCellSummary = 3;
constexpr int kRowStartsGroup = 1, kRowSummaryFollows = 2, kRowRepeatsHeading = 4;

std::vector<std::string> SplitTabs(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t tab; (tab = text.find('\t', at)) != std::string::npos; at = tab + 1) {
    parts.push_back(text.substr(at, tab - at));
  }
  parts.push_back(text.substr(at));
  return parts;
}

int AlignOf(int hAlign) { return hAlign == 1 ? kAlignCentre : hAlign == 2 ? kAlignRight : kAlignLeft; }

struct ColumnAttributes {
  int Position;
  double Width;
  int Align;
};

struct ContinuationLine {
  int Position;
  std::string Text;
  bool Used = false;
};

struct LastText {
  std::string Text;
  bool Changed = false;
};

struct GroupSummary {
  int Kind;
  Variant Current = std::int32_t{0};
  Variant Total = std::int32_t{0};
  int Column;
};

bool IsIntegral(const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty:
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Byte:
    case VarType::Int64:
    case VarType::Boolean: return true;
    default: return false;
  }
}

// Variant addition; false when the values cannot be added.
bool AddValues(const Variant& a, const Variant& b, Variant& sum) {
  if (a.IsNull() || b.IsNull()) return false;
  try {
    if (IsIntegral(a) && IsIntegral(b)) {
      sum = Variant(a.AsInt64() + b.AsInt64());
    } else {
      sum = Variant(a.AsDouble() + b.AsDouble());
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// The columns of a sheet that are printed, with their widths and alignments.
std::vector<ColumnAttributes> PrintedColumns(const TEasierReport& report, ISheetSource& sheet) {
  std::vector<ColumnAttributes> columns;
  for (int i = 0; i < sheet.ColumnCount(); ++i) {
    auto column = sheet.Column(i);
    if (!column || column->GroupingAttribute() == kColumnHidden) continue;
    columns.push_back({static_cast<int>(columns.size()), report.Scale(column->Width()), AlignOf(column->HAlign())});
  }
  return columns;
}

const ColumnAttributes* Find(const std::vector<ColumnAttributes>& columns, int position) {
  for (const auto& c : columns) {
    if (c.Position == position) return &c;
  }
  return nullptr;
}
double WidthAt(const std::vector<ColumnAttributes>& columns, int position) {
  const auto* c = Find(columns, position);
  return c ? c->Width : 1.0;
}
int AlignAt(const std::vector<ColumnAttributes>& columns, int position) {
  const auto* c = Find(columns, position);
  return c ? c->Align : kAlignRight;
}
double TotalWidth(const std::vector<ColumnAttributes>& columns) {
  double width = 0;
  for (const auto& c : columns) width += c.Width;
  return width;
}

// Lays out one sheet of the report; nested sheets get writers of their own.
class CSheetWriter {
 public:
  CSheetWriter(TPersistentSpreadSheetReport& report, std::shared_ptr<IQelDataPres> dataPres, int headerShading,
               int subHeaderShading)
      : r_(report),
        dataPres_(std::move(dataPres)),
        headerShading_(headerShading),
        subHeaderShading_(subHeaderShading) {}

  void BuildNonRepeatHeader(ISheetSource& sheet);
  void BuildBodyNoRepeatLines(bool topLevel, ISheetSource& sheet, int depth);

 private:
  using CellWriter = std::function<void(const std::string& text, const ColumnAttributes& column)>;
  // The heading lines of every printed column: the first in the current row,
  // the others kept as continuation lines.
  void HeadingRow(ISheetSource& sheet, const CellWriter& write);
  void ContinuationRows(const std::function<void()>& newRow, const CellWriter& write);
  void AddSummaryRow(ISheetSource& sheet);
  void BuildRepeatingHeader(ISheetSource& sheet, bool newPageWanted);
  void AddSubSheets(ISheetSourceRow& row, int depth);
  void WriteGroupSummaries();
  void Accumulate(ISheetSourceCell& cell, int position);
  std::string SummaryText(const GroupSummary& summary) const;
  void ApplyCellAttributes(CColEntry& cell, ISheetSourceCell& sheetCell) const;
  void ChangeBottomBorders(bool add);
  void MarkChanged(std::size_t from);

  TPersistentSpreadSheetReport& r_;
  std::shared_ptr<IQelDataPres> dataPres_;
  int headerShading_;
  int subHeaderShading_;
  std::vector<ColumnAttributes> columns_;
  std::vector<ContinuationLine> moreLines_;
  std::vector<LastText> lastTexts_;
  std::vector<GroupSummary> summaries_;
  int groupCount_ = 0;
  int headingCount_ = 0;
};

void CSheetWriter::HeadingRow(ISheetSource& sheet, const CellWriter& write) {
  moreLines_.clear();
  for (int i = 0, p = 0; i < sheet.ColumnCount(); ++i) {
    auto column = sheet.Column(i);
    if (!column || column->GroupingAttribute() == kColumnHidden) continue;
    const ColumnAttributes attributes{p, r_.Scale(column->Width()), AlignOf(column->HAlign())};
    const auto parts = SplitTabs(column->RawCaption());
    write(parts[0], attributes);
    for (std::size_t k = 1; k < parts.size(); ++k) moreLines_.push_back({p, parts[k]});
    ++p;
  }
}

void CSheetWriter::ContinuationRows(const std::function<void()>& newRow, const CellWriter& write) {
  const auto remaining = [&] {
    return std::any_of(moreLines_.begin(), moreLines_.end(), [](const auto& l) { return !l.Used; });
  };
  for (int rows = 0; rows < kMaxContinuationRows && remaining(); ++rows) {
    newRow();
    for (const auto& column : columns_) {
      std::string text;
      for (auto& line : moreLines_) {
        if (!line.Used && line.Position == column.Position) {
          line.Used = true;
          text = line.Text;
          break;
        }
      }
      write(text, column);
    }
  }
}

void CSheetWriter::BuildNonRepeatHeader(ISheetSource& sheet) {
  try {
    const auto write = [&](const std::string& text, const ColumnAttributes& c) {
      r_.AddHeaderCell(text, c.Align, c.Width, 0, kWhite, headerShading_, 0);
    };
    columns_ = PrintedColumns(r_, sheet);
    r_.NewHeaderRow();
    HeadingRow(sheet, write);
    ContinuationRows([&] { r_.NewHeaderRow(); }, write);
    if (sheet.MakeSummaryRow() && sheet.SummaryInHeader()) {
      r_.NewHeaderRow();
      if (auto summary = sheet.SummaryRow()) {
        for (int i = 0; i < summary->CellCount(); ++i) {
          auto cell = summary->Cell(i);
          r_.AddHeaderCell(cell ? cell->RawData() : std::string(), AlignAt(columns_, i), WidthAt(columns_, i), 0,
                           kWhite, headerShading_, 0);
        }
      }
    }
  } catch (...) {
    RaiseChained("BuildNonRepeatHeader");
  }
}

void CSheetWriter::AddSummaryRow(ISheetSource& sheet) {
  r_.NewRow();
  auto summary = sheet.SummaryRow();
  if (!summary) return;
  for (int i = 0; i < summary->CellCount(); ++i) {
    auto cell = summary->Cell(i);
    r_.AddBoldBodyCell(cell ? cell->RawData() : std::string(), AlignAt(columns_, i), WidthAt(columns_, i), 0, 0, 1);
  }
}

void CSheetWriter::BuildRepeatingHeader(ISheetSource& sheet, bool newPageWanted) {
  try {
    if (sheet.HeaderHeight() == 0) return;
    if (newPageWanted) {
      bool page = true;
      const int frequency = sheet.RepeatHeaderNewPageFrequency();
      if (frequency >= 2 && headingCount_ >= 1) page = headingCount_ % frequency == 0;
      if (page) r_.NewPageBodyTable();
      ++headingCount_;
    }
    const auto write = [&](const std::string& text, const ColumnAttributes& c) {
      r_.AddBodyCell(text, c.Align, c.Width, kWhite, headerShading_, 0, 0);
    };
    r_.NewRow();
    HeadingRow(sheet, write);
    ContinuationRows([&] { r_.NewRow(); }, write);
    if (sheet.MakeSummaryRow() && sheet.SummaryInHeader()) AddSummaryRow(sheet);
  } catch (...) {
    RaiseChained("BuildRepeatingHeader");
  }
}

void CSheetWriter::ChangeBottomBorders(bool add) {
  auto* table = r_.CurrentTable();
  if (!table || table->Count() == 0) return;
  for (auto& cell : table->Rows.back()->Cells) {
    cell->BorderSides = add ? (cell->BorderSides | kBorderBottom) : (cell->BorderSides & ~kBorderBottom);
  }
}

void CSheetWriter::MarkChanged(std::size_t from) {
  for (std::size_t i = from; i < lastTexts_.size(); ++i) lastTexts_[i].Changed = true;
}

void CSheetWriter::ApplyCellAttributes(CColEntry& cell, ISheetSourceCell& sheetCell) const {
  if (sheetCell.TextColor() != 0) cell.Format.TextColour = ResolvePlatformColour(sheetCell.TextColor());
  if (sheetCell.BGColor() != kWhite) cell.BackColour = ResolvePlatformColour(sheetCell.BGColor());
  if (sheetCell.TextAttributes() & 1) cell.Format.Style = kStyleBold;
  if (sheetCell.BorderMask() != 0) cell.BorderSides &= ~sheetCell.BorderMask();
}

void CSheetWriter::Accumulate(ISheetSourceCell& cell, int position) {
  for (auto& summary : summaries_) {
    if (summary.Column != position) continue;
    const int kind = cell.GroupingSummaryDataType();
    Variant sum;
    if (kind >= 1 && kind <= 4) {
      if (AddValues(summary.Current, cell.Value(), sum)) summary.Current = sum;
    } else if (kind == 5) {
      if (AddValues(summary.Current, std::int32_t{1}, sum)) summary.Current = sum;
    }
    return;
  }
}

std::string CSheetWriter::SummaryText(const GroupSummary& summary) const {
  try {
    switch (summary.Kind) {
      case 1: return dataPres_ ? dataPres_->HoursText(summary.Current.AsInteger()) : std::string();
      case 2: return dataPres_ ? dataPres_->HoursTextOfReal(summary.Current.AsDouble()) : std::string();
      case 3: return dataPres_ ? dataPres_->DollarsText(summary.Current.AsSingle()) : std::string();
      case 4:
      case 5: return std::to_string(summary.Current.AsInt64());
      default: return {};
    }
  } catch (const EConvertError&) {
    return {};
  }
}

void CSheetWriter::WriteGroupSummaries() {
  if (!summaries_.empty()) r_.NewRow();
  int previous = -1;
  for (const auto& summary : summaries_) {
    const std::string text = SummaryText(summary);
    for (int p = previous + 1; p < summary.Column; ++p) {
      r_.AddBodyCell("", AlignAt(columns_, p), WidthAt(columns_, p), 0, 0, 1, 0);
    }
    r_.AddBoldBodyCell(text, AlignAt(columns_, summary.Column), WidthAt(columns_, summary.Column), 0, 0, 1);
    previous = summary.Column;
  }
  for (auto& summary : summaries_) {
    Variant sum;
    if (AddValues(summary.Total, summary.Current, sum)) summary.Total = sum;
    summary.Current = std::int32_t{0};
  }
}

void CSheetWriter::AddSubSheets(ISheetSourceRow& row, int depth) {
  for (int s = 0; s < row.PersistentSpreadSheetCount(); ++s) {
    auto sheet = row.PersistentSpreadSheet(s);
    if (!sheet) continue;
    CSheetWriter nested(r_, dataPres_, headerShading_, subHeaderShading_);
    nested.columns_ = PrintedColumns(r_, *sheet);
    r_.NewBodyTable(true);
    if (!sheet->Caption().empty()) {
      r_.NewRow();
      r_.AddBodyCell(sheet->Caption(), kAlignCentre, TotalWidth(nested.columns_), 0, subHeaderShading_, 0, 0);
    }
    if (!sheet->RepeatHeader() && sheet->HeaderHeight() != 0) {
      try {
        const auto write = [&](const std::string& text, const ColumnAttributes& c) {
          r_.AddBodyCell(text, c.Align, c.Width, 0, subHeaderShading_, 0, 0);
        };
        r_.NewRow();
        nested.HeadingRow(*sheet, write);
        nested.ContinuationRows([&] { r_.NewRow(); }, write);
        if (sheet->MakeSummaryRow() && sheet->SummaryInHeader()) nested.AddSummaryRow(*sheet);
      } catch (...) {
        RaiseChained("BuildNonRepeatHeader");
      }
    }
    nested.BuildBodyNoRepeatLines(false, *sheet, depth + 1);
    if (sheet->EndingSpacer()) r_.AddSpacerRow();
    r_.NewBodyTable(false);
  }
}

void CSheetWriter::BuildBodyNoRepeatLines(bool topLevel, ISheetSource& sheet, int depth) {
  try {
    if (depth > kMaxSheetNesting) {
      RaiseFormat("Sheets are nested deeper than %d levels", kMaxSheetNesting);
    }
    columns_ = PrintedColumns(r_, sheet);
    r_.NewBodyTable(false);
    groupCount_ = 0;
    headingCount_ = 0;
    r_.NewRow();
    summaries_.clear();
    const int columnCount = sheet.ColumnCount();
    for (int i = 0, p = 0; i < columnCount; ++i) {
      auto column = sheet.Column(i);
      if (!column || column->GroupingAttribute() == kColumnHidden) continue;
      if (column->GroupingAttribute() == kColumnSummed) summaries_.push_back({column->GroupingSummaryDataType(), 0, 0, p});
      ++p;
    }
    lastTexts_.assign(static_cast<std::size_t>(std::max(columnCount, 0)), LastText{});
    const bool repeatHeader = sheet.RepeatHeader();
    const bool repeatNewPage = sheet.RepeatHeaderNewPage();
    const bool compress = sheet.CompressDuplicates();
    const int rowCount = sheet.RowCount();

    for (int n = 0; n < rowCount; ++n) {
      RowPtr row = sheet.Row(n);
      if (!row) continue;
      std::vector<std::shared_ptr<ISheetSourceCell>> cells;
      for (int i = 0; i < std::min(row->CellCount(), columnCount); ++i) {
        auto cell = row->Cell(i);
        if (!cell) break;
        cells.push_back(std::move(cell));
      }
      const int position = row->GroupingPosition();
      const bool groupStart = n == 0 ? topLevel : (position & kRowStartsGroup) != 0;
      std::string labels;
      for (const auto& cell : cells) {
        if (cell->GroupingAttribute() != kCellGroupLabel) continue;
        if (!labels.empty()) labels += ", ";
        labels += cell->RawData();
      }
      bool pageStarted = false;
      if (groupStart) {
        ChangeBottomBorders(true);
        if ((repeatHeader && repeatNewPage) || sheet.NewGroupNewPage()) {
          if (groupCount_ > 0) r_.NewPageBodyTable();
          pageStarted = true;
          headingCount_ = 1;
        }
        r_.NewRow();
        int q = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
          const auto& cell = cells[i];
          switch (cell->GroupingAttribute()) {
            case kCellGroupCaption:
              r_.AddBoldBodyCell(cell->RawData(), AlignAt(columns_, q), WidthAt(columns_, q), kWhite, 100, 1);
              ++q;
              break;
            case kCellGroupLabel:
              if (i == 0) {
                r_.AddBoldBodyCell(labels, AlignAt(columns_, q), TotalWidth(columns_), 0, 0, 0);
                r_.SetRowPointSize(9);
              }
              break;
            default:
              r_.AddBodyCell("", AlignAt(columns_, q), WidthAt(columns_, q), 0, 0, 0, 0);
              ++q;
          }
        }
        ++groupCount_;
        for (auto& last : lastTexts_) last.Changed = false;
      }
      if (repeatHeader && ((topLevel && groupStart) || (position & kRowRepeatsHeading))) {
        BuildRepeatingHeader(sheet, repeatNewPage && !pageStarted && headingCount_ > 0);
      }
      if (row->ForceNewPage()) r_.NewPageBodyTable();

      // The data line.
      r_.NewRow();
      int q = 0;
      std::size_t lines = 1;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        auto& cell = *cells[i];
        const auto parts = SplitTabs(cell.RawData());
        lines = std::max(lines, parts.size());
        std::string text = parts[0];
        if (text != lastTexts_[i].Text || lastTexts_[i].Changed) {
          lastTexts_[i].Text = text;
          MarkChanged(i);
        }
        if (compress && !lastTexts_[i].Changed) text.clear();
        if (cell.GroupingAttribute() == kCellGroupLabel) continue;
        if (cell.GroupingAttribute() == kCellSummary) Accumulate(cell, q);
        int sides = (compress && !lastTexts_[i].Changed && !groupStart) ? 12 : 13;
        if (n == rowCount - 1) sides |= kBorderBottom;
        CColEntry* added = r_.AddBodyCell(text, AlignAt(columns_, q), WidthAt(columns_, q), 0, 0, sides,
                                          cell.OverrideFontSize());
        ApplyCellAttributes(*added, cell);
        ++q;
      }

      // Continuation lines of the row's multi-line cells.
      for (std::size_t k = 1; k < lines; ++k) {
        for (auto& last : lastTexts_) last.Changed = false;
        ChangeBottomBorders(false);
        r_.NewRow();
        q = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
          auto& cell = *cells[i];
          const auto parts = SplitTabs(cell.RawData());
          std::string text = k < parts.size() ? parts[k] : std::string();
          if (text != lastTexts_[i].Text || lastTexts_[i].Changed) {
            lastTexts_[i].Text = text;
            MarkChanged(i);
          }
          if (!lastTexts_[i].Changed) text.clear();
          if (cell.GroupingAttribute() == kCellGroupLabel) continue;
          CColEntry* added = r_.AddBodyCell(text, AlignAt(columns_, q), WidthAt(columns_, q), 0, 0, 14, 0);
          ApplyCellAttributes(*added, cell);
          ++q;
        }
      }

      if (row->PersistentSpreadSheetCount() > 0) AddSubSheets(*row, depth);
      if (position & kRowSummaryFollows) {
        try {
          WriteGroupSummaries();
        } catch (...) {
          RaiseChained("SubSheet");
        }
      }
      for (auto& last : lastTexts_) last.Changed = false;
    }

    ChangeBottomBorders(true);
    if (sheet.EndingSpacer()) r_.AddSpacerRow();
    if (sheet.IncludeGrandTotals() && !summaries_.empty()) {
      r_.NewRow();
      for (auto& summary : summaries_) summary.Current = summary.Total;
      WriteGroupSummaries();
    }
    if (sheet.MakeSummaryRow() && !sheet.SummaryInHeader()) AddSummaryRow(sheet);
  } catch (...) {
    RaiseChained("BuildBodyNoRepeatLines");
  }
}

}  // namespace

// ---- TPersistentSpreadSheetReport --------------------------------------------

TPersistentSpreadSheetReport::~TPersistentSpreadSheetReport() = default;

void TPersistentSpreadSheetReport::Compose(const std::shared_ptr<IQelSys>& system, const SheetPtr& sheet) {
  DebugOut("BuildReport ");
  if (!system || !sheet) throw Exception("No system object or no sheet");
  LeftIndent = sheet->ExtraMarginWidth();
  HeadingFont = AddFont("Tahoma", 0, 2, 2);
  BodyFont = AddFont("Tahoma", 0, 2, 2);
  HeadingSize = sheet->HeaderFontSize();
  BodySize = sheet->BodyFontSize();
  landscape_ = sheet->Landscape();

  AddTitleCell(sheet->Name(), HeadingFont, 14, landscape_, 10);
  Header().SetLeftIndent(LeftIndent);
  const double spacerWidth = landscape_ ? 5.5 : 4.0;
  Header().AddRow(0.1);
  AddHeaderCell("", kAlignLeft, spacerWidth, 0, 0, 0, 0);
  Header().AddRow(0.2);
  if (!sheet->Caption().empty()) {
    AddHeaderCell(sheet->Caption(), kAlignLeft, spacerWidth, 0, 0, 0, 0);
    Header().AddRow(0.1);
    AddHeaderCell("", kAlignLeft, spacerWidth, 0, 0, 0, 0);
  }

  std::shared_ptr<IQelDataPres> dataPres;
  std::shared_ptr<IQelUserData> userData;
  system->GetQelUserData(userData);
  if (userData) userData->GetDataPres(dataPres);
  CSheetWriter writer(*this, dataPres, sheet->HeaderShading(), sheet->SubHeaderShading());
  if (!sheet->RepeatHeader() && sheet->HeaderHeight() != 0) writer.BuildNonRepeatHeader(*sheet);

  std::string version;
  system->GetProductVersion(version);
  const std::string product = system->GetHostedService() ? "Deruriv" : "Korvane";
  AddFooter(product + " " + version + "   " + FormatNow(), "Page %pn of %pt", HeadingFont, 8);

  NewBodyTable(false);
  writer.BuildBodyNoRepeatLines(true, *sheet, 0);
  EndBodyTable();

  Margins = {0.4, 0.4, 0.4, 0.4};
  const bool legal = sheet->PaperSize() == 1;
  pageWidth_ = 8.5;
  pageHeight_ = legal ? 14.0 : 11.0;
  if (landscape_) std::swap(pageWidth_, pageHeight_);
}

void TPersistentSpreadSheetReport::BuildReport(const std::shared_ptr<IQelSys>& system, const SheetPtr& sheet) {
  try {
    SetProgressCallback([](const void*, int code, std::uint8_t&, const std::string& message, std::uint8_t) {
      if (code >= 9000 && code <= 9999) throw Exception(ChainMessage("Report", message));
      return 1;
    });
    Compose(system, sheet);
    Build(&Margins, landscape_, pageWidth_, pageHeight_);
  } catch (...) {
    RaiseChained("BuildReport");
  }
}

}  // namespace korvane
