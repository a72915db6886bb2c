#include "reports/viewer_report.h"

#include "foundation/core/format.h"
#include "reports/rpt_file.h"
#include "reports/viewer_renderers.h"

namespace korvane::VqViewerReport {

// ---- Cells and rows ----------------------------------------------------------

CColEntry::CColEntry(std::string text, const TCellFormat& format, double width, int borderSides, int borderStyle,
                     int shading)
    : Text(std::move(text)),
      Format(format),
      Width(width),
      BorderSides(borderSides),
      BorderStyle(borderStyle),
      Shading(shading) {}

void CColEntry::CopyStyle(const CColEntry& source) {
  Format = source.Format;
  BorderSides = source.BorderSides;
  BorderStyle = source.BorderStyle;
  Shading = source.Shading;
  BackColour = source.BackColour;
  BorderColour = source.BorderColour;
}

namespace {

// Index 1..count or negative from the end, as the tables and rows number
// their entries; -1 when outside.
int Position(int index, int count) {
  if (index > 0 && index <= count) return index - 1;
  if (index < 0 && -index <= count) return count + index;
  return -1;
}

bool IsSubsectionMark(int mark) {
  const int kind = mark & 0xFFF;
  return kind == kCellMarkSubStart || kind == kCellMarkSubEnd;
}

}  // namespace

CRowEntry::CRowEntry(double height) : Height(height) {}
CRowEntry::~CRowEntry() = default;

CColEntry* CRowEntry::AddCell(std::string text, double width) {
  Cells.push_back(std::make_unique<CColEntry>(std::move(text), DefaultCellFormat(), width, 0, 0, 0));
  return Cells.back().get();
}

CColEntry* CRowEntry::GetCell(int index) const {
  const int step = index > 0 ? 1 : -1;
  for (int at = Position(index, Count()); at >= 0 && at < Count(); at += step) {
    if (!IsSubsectionMark(Cells[at]->Mark)) return Cells[at].get();
  }
  return nullptr;
}

double CRowEntry::EffectiveHeight() const {
  if (Height != 0 || Cells.empty()) return Height;
  const int size = Cells.front()->Format.PointSize;
  return (size + size / 5) / 72.0;
}

// ---- Tables ------------------------------------------------------------------

CTableDescrEntry::CTableDescrEntry(bool option, bool keepRows, bool newPage)
    : Option(option), KeepRows(keepRows), NewPage(newPage) {}
CTableDescrEntry::~CTableDescrEntry() = default;
CHeaderEntry::~CHeaderEntry() = default;
CFooterEntry::~CFooterEntry() = default;
CGroupEntry::~CGroupEntry() = default;

void CTableDescrEntry::SetLayout(int borderSides, int borderStyle, double leftIndent, double cellGap,
                                 double defaultRowHeight) {
  BorderSides = borderSides;
  BorderStyle = borderStyle;
  LeftIndent = leftIndent;
  CellGap = cellGap;
  DefaultRowHeight = defaultRowHeight;
}

CRowEntry* CTableDescrEntry::GetRow(int index) const {
  const int at = Position(index, Count());
  return at < 0 ? nullptr : Rows[at].get();
}

CColEntry* CTableDescrEntry::GetCell(int row, int col) const {
  const CRowEntry* r = GetRow(row);
  return r ? r->GetCell(col) : nullptr;
}

CRowEntry* CTableDescrEntry::AddRow(double height) {
  if (Rows.empty()) DefaultRowHeight = height;
  Rows.push_back(std::make_unique<CRowEntry>(height));
  return Rows.back().get();
}

// ---- The report --------------------------------------------------------------

namespace {

std::unique_ptr<CBaseReport> CreateRenderer(int format, void* ownerWindow, const std::string& fileName) {
  switch (format) {
    case kFormatRtf: return std::make_unique<CBaseRTFReport>(fileName);
    case kFormatHtml: return std::make_unique<CBaseHTMLReport>(fileName);
    case kFormatView: return std::make_unique<CBaseWMFReport>(0, ownerWindow, fileName);
    case kFormatPrint: return std::make_unique<CBaseWMFReport>(1, ownerWindow, fileName);
    case kFormatTempFile: return std::make_unique<CBaseWMFReport>(2, ownerWindow, fileName);
    case kFormatReportFile: return std::make_unique<CBaseWMFReport>(3, ownerWindow, fileName);
    case kFormatPdf: return std::make_unique<CBaseWMFReport>(4, ownerWindow, fileName);
    default: throw EReport(Format("VqViewerReport.CReport: unknown output format %d", format));
  }
}

}  // namespace

CReport::CReport(void* ownerWindow, int format, const std::string& fileName)
    : output_(CreateRenderer(format, ownerWindow, fileName)),
      header_(std::make_unique<CHeaderEntry>(true, false, false)),
      footer_(std::make_unique<CFooterEntry>(true, false, false)),
      ownerWindow_(ownerWindow) {
  groups_.reserve(10);
}

CReport::~CReport() {
  output_.reset();
  groups_.clear();
  footer_.reset();
  header_.reset();
}

void CReport::SetProgressCallback(TReportProgressEvent callback) {
  progress_ = callback;
  output_->SetProgressCallback(std::move(callback));
}

int CReport::DoProgress(int code, std::uint8_t phase, const std::string& message) {
  return progress_ ? progress_(this, code, progressFlag_, message, phase) : 1;
}

int CReport::AddFont(const std::string& name, int charset, int family, int pitch) {
  output_->Fonts.push_back({name, charset, family, pitch, 0});
  return static_cast<int>(output_->Fonts.size()) - 1;
}

const std::vector<CFontEntry>& CReport::Fonts() const { return output_->Fonts; }

std::unique_ptr<CGroupEntry> CReport::NewGroupTable(bool option, bool keepRows, double leftIndent, double cellGap,
                                                    bool newPage) {
  auto table = std::make_unique<CGroupEntry>(option, keepRows, newPage);
  table->SetLayout(0, 0, leftIndent, cellGap, 0);
  return table;
}

void CReport::SetPrinterName(const std::string& name) {
  if (auto* wmf = dynamic_cast<CBaseWMFReport*>(output_.get())) wmf->SetPrinterName(name);
}

void CReport::BeginDocument() { output_->BeginDocument(); }
void CReport::SetPageLayout(const TPageMargins* margins, bool landscape, double pageWidth, double pageHeight) {
  output_->SetPageLayout(margins, landscape, pageWidth, pageHeight);
}
void CReport::Finish() { output_->Finish(); }
void CReport::WriteHeader() { output_->WriteHeader(*header_); }
void CReport::WriteFooter() { output_->WriteFooter(*footer_); }
void CReport::WriteGroup(CTableDescrEntry& table) { output_->WriteGroup(table); }
int CReport::GetStatus() { return output_->GetStatus(); }

void CReport::Build(const TPageMargins* margins, bool landscape, double pageWidth, double pageHeight) {
  output_->RegisterFonts(output_->Fonts);
  SetPageLayout(margins, landscape, pageWidth, pageHeight);
  WriteHeader();
  WriteFooter();
  DoProgress(kProgressPreparing, kProgressPhasePages, "Preparing to Construct Pages...");
  for (auto& group : groups_) {
    if (!group) continue;
    WriteGroup(*group);
    group.reset();
  }
  Finish();
}

void CReport::AddTitle(const std::string& title, int fontIndex, int pointSize) {
  header_->SetLayout(0, 0, 0, 0.01, 0);
  TCellFormat format;
  format.FontIndex = fontIndex;
  format.PointSize = pointSize;
  format.Style = kStyleBold;
  format.HorzAlign = kAlignLeft;
  format.VertAlign = kAlignMiddle;
  format.Extra = 0.25;
  CRowEntry* row = header_->AddRow(0);
  row->Cells.push_back(std::make_unique<CColEntry>(title, format, 5.0, kBorderBox, 1, 10));
}

void CReport::AddFooter(const std::string& leftText, const std::string& rightText, int fontIndex, int pointSize) {
  footer_->SetLayout(0, 0, 0, 0.01, 0.2);
  footer_->AddRow(0.2)->AddCell("", 5.0);
  TCellFormat format;
  format.FontIndex = fontIndex;
  format.PointSize = pointSize;
  format.Style = kStyleBold;
  format.VertAlign = kAlignMiddle;
  CRowEntry* row = footer_->AddRow(0);
  format.HorzAlign = kAlignLeft;
  row->Cells.push_back(std::make_unique<CColEntry>(leftText, format, 5.0, 0, 0, 0));
  format.HorzAlign = kAlignRight;
  row->Cells.push_back(std::make_unique<CColEntry>(rightText, format, 2.0, 0, 0, 0));
}

void CReport::AddGroup(std::unique_ptr<CGroupEntry>& table) {
  if (table) groups_.push_back(std::move(table));
  table.reset();
}

void CReport::AddGroupTable(std::unique_ptr<CGroupEntry> table) { AddGroup(table); }

}  // namespace korvane::VqViewerReport
