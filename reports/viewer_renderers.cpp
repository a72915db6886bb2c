#include "reports/viewer_renderers.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/private_dir.h"
#include "reports/html_document.h"
#include "reports/rpt_file.h"
#include "reports/rpt_printer.h"
#include "reports/rtf_document.h"
#include "reports/viewer_launch.h"

namespace korvane::VqViewerReport {

// ---- Base --------------------------------------------------------------------

CBaseReport::CBaseReport(int mode) : Mode(mode) { Fonts.reserve(2); }
CBaseReport::~CBaseReport() = default;

int CBaseReport::DoProgress(int code, std::uint8_t phase, const std::string& message) {
  return progress_ ? progress_(this, code, progressFlag_, message, phase) : 1;
}

void CBaseReport::ReportWriteFailure(const std::string& fileName, int error) {
  Status = -1;
  const std::string reason = error != 0 ? std::strerror(error) : "the file could not be written";
  DoProgress(kProgressError, 0, Format("Cannot write %s: %s", fileName.c_str(), reason.c_str()));
}

void CBaseReport::RegisterFonts(std::vector<CFontEntry>&) {}
void CBaseReport::BeginDocument() {}
void CBaseReport::Finish() {}
void CBaseReport::WriteHeader(CTableDescrEntry&) {}
void CBaseReport::WriteFooter(CTableDescrEntry&) {}
void CBaseReport::WriteGroup(CTableDescrEntry&) {}
int CBaseReport::GetStatus() { return 0; }
void CBaseReport::AddProperty(const char*, const char*) {}

void CBaseReport::SetPageLayout(const TPageMargins* margins, bool landscape, double pageWidth, double pageHeight) {
  Margins = margins ? *margins : TPageMargins{};
  Landscape = landscape;
  PageWidth = pageWidth != 0 ? pageWidth : (landscape ? 11.0 : 8.5);
  PageHeight = pageHeight != 0 ? pageHeight : (landscape ? 8.5 : 11.0);
}

// ---- Documents ---------------------------------------------------------------

template <typename TDocument>
CDocumentReport<TDocument>::CDocumentReport(std::string fileName, std::unique_ptr<TDocument> document)
    : CBaseReport(3), fileName_(std::move(fileName)), document_(std::move(document)) {}

template <typename TDocument>
CDocumentReport<TDocument>::~CDocumentReport() = default;

template <typename TDocument>
void CDocumentReport<TDocument>::RegisterFonts(std::vector<CFontEntry>& fonts) {
  for (auto& f : fonts) f.RendererIndex = document_->AddFont(f.Name, f.Charset, f.Family, f.Pitch);
}

template <typename TDocument>
void CDocumentReport<TDocument>::SetPageLayout(const TPageMargins* margins, bool landscape, double pageWidth,
                                               double pageHeight) {
  CBaseReport::SetPageLayout(margins, landscape, pageWidth, pageHeight);
  if (!document_->Open(Margins, Landscape, PageWidth, PageHeight)) ReportWriteFailure(fileName_, errno);
}

template <typename TDocument>
void CDocumentReport<TDocument>::WriteGroup(CTableDescrEntry& table) {
  if (!table.Rows.empty()) WriteTable(table);
}

template <typename TDocument>
void CDocumentReport<TDocument>::Finish() {
  if (Status != 0) return;  // the failed open has been reported
  if (!document_->Close()) ReportWriteFailure(fileName_, errno);
}

template class CDocumentReport<CRTFDocument>;
template class CDocumentReport<CHTMLDocument>;

// ---- RTF ---------------------------------------------------------------------

CBaseRTFReport::CBaseRTFReport(const std::string& fileName)
    : CDocumentReport(fileName, std::make_unique<CRTFDocument>(fileName)) {}
CBaseRTFReport::~CBaseRTFReport() = default;

void CBaseRTFReport::WriteTable(const CTableDescrEntry& table) {
  for (const auto& row : table.Rows) {
    if (row->Cells.empty()) continue;
    document_->BeginRow(table.BorderSides, table.BorderStyle, table.LeftIndent, table.CellGap, row->EffectiveHeight());
    for (const auto& cell : row->Cells) {
      document_->DefineCell(cell->BorderSides, cell->BorderStyle, cell->Shading, cell->Width);
    }
    document_->BeginRowText(false);
    for (const auto& cell : row->Cells) {
      const TCellFormat& f = cell->Format;
      document_->CellParagraph(f.HorzAlign, f.BorderSides, f.BorderStyle, f.Shading);
      document_->SetVertAlign(f.VertAlign);
      document_->WriteCellText(cell->Text, f.FontIndex, f.PointSize, f.Style);
    }
    document_->EndRow();
  }
}

void CBaseRTFReport::WriteHeader(CTableDescrEntry& table) {
  if (table.Rows.empty()) return;
  document_->BeginHeader();
  WriteTable(table);
  document_->EndHeader();
}

void CBaseRTFReport::WriteFooter(CTableDescrEntry& table) {
  if (table.Rows.empty()) return;
  document_->BeginFooter();
  WriteTable(table);
  document_->EndFooter();
}

// ---- HTML --------------------------------------------------------------------

CBaseHTMLReport::CBaseHTMLReport(const std::string& fileName)
    : CDocumentReport(fileName, std::make_unique<CHTMLDocument>(fileName)) {
  fileName_ = document_->FileName();
}
CBaseHTMLReport::~CBaseHTMLReport() = default;

void CBaseHTMLReport::WriteTable(const CTableDescrEntry& table) {
  if (table.NewPage) document_->Separator();
  for (const auto& row : table.Rows) {
    if (row->Cells.empty()) continue;
    document_->ClearColumns();
    for (const auto& cell : row->Cells) document_->AddColumn(cell->Width);
    document_->BeginTable(table.BorderSides, table.BorderStyle, table.LeftIndent, table.CellGap);
    document_->BeginRow(row->RowFlag);
    for (const auto& cell : row->Cells) {
      TCellFormat f = cell->Format;
      f.BorderSides = cell->BorderSides;
      f.BorderStyle = cell->BorderStyle;
      f.Shading = cell->Shading;
      f.BackColour = cell->BackColour;
      f.SecondColour = cell->BorderColour;
      document_->BeginCell(f, cell->Width);
      document_->WriteCellText(cell->Text, f);
      document_->EndCell();
    }
    document_->EndRow();
    document_->EndTable();
  }
}

void CBaseHTMLReport::WriteHeader(CTableDescrEntry& table) {
  if (table.Rows.empty()) return;
  document_->BeginHeader();
  WriteTable(table);
  document_->EndHeader();
}

// ---- Report files ------------------------------------------------------------

namespace {

constexpr std::uint32_t kLaunchFlagsBase = 0xC0000000;  // no error dialogs, temporary file ("-t")

TTextFormat ToTextFormat(const TCellFormat& f) {
  TTextFormat t;
  t.FontIndex = static_cast<std::int16_t>(f.FontIndex);
  t.PointSize = static_cast<std::int16_t>(f.PointSize);
  t.Style = static_cast<std::int16_t>(f.Style);
  t.HorzAlign = static_cast<std::int16_t>(f.HorzAlign);
  t.VertAlign = static_cast<std::int16_t>(f.VertAlign);
  t.Extra = static_cast<float>(f.Extra);
  t.TopInset = static_cast<float>(f.TopInset);
  t.BottomInset = static_cast<float>(f.BottomInset);
  t.BarSides = static_cast<std::int16_t>(f.BorderSides);
  t.BarStyle = static_cast<std::int16_t>(f.BorderStyle);
  t.BarShading = static_cast<std::int16_t>(f.Shading);
  t.BarColour = f.BackColour;
  t.ReservedColour = f.SecondColour;
  t.TextColour = f.TextColour;
  t.BarExtent = static_cast<std::int16_t>(f.BarExtent & 0xFFFF);
  t.NoClip = f.NoClip;
  return t;
}

TPictureData ToPictureData(const TCellPicture& picture) {
  if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&picture)) {
    return std::span<const std::uint8_t>(*bytes);
  }
  if (const auto* stored = std::get_if<TPictureNumber>(&picture)) return *stored;
  return std::monostate{};
}

}  // namespace

CBaseWMFReport::CBaseWMFReport(int mode, void* ownerWindow, const std::string& fileName)
    : CBaseReport(mode),
      printer_(std::make_unique<CRptPrinter>(mode, fileName)),
      ownerWindow_(ownerWindow),
      fileName_(fileName) {}
CBaseWMFReport::~CBaseWMFReport() = default;

void CBaseWMFReport::RegisterFonts(std::vector<CFontEntry>& fonts) {
  BeginDocument();
  for (auto& f : fonts) f.RendererIndex = printer_->AddFont(f.Name, f.Charset, f.Family, f.Pitch);
}

void CBaseWMFReport::BeginDocument() { printer_->BeginDocument(); }

void CBaseWMFReport::SetPageLayout(const TPageMargins* margins, bool landscape, double pageWidth,
                                   double pageHeight) {
  CBaseReport::SetPageLayout(margins, landscape, pageWidth, pageHeight);
  printer_->SetPageLayout(Margins, PageWidth, PageHeight);
}

void CBaseWMFReport::AddProperty(const char* name, const char* value) { printer_->AddProperty(name, value); }

void CBaseWMFReport::WriteTable(const CTableDescrEntry& table) {
  bool firstRow = true;
  for (const auto& row : table.Rows) {
    if (row->Cells.empty()) continue;
    // A height of 0 stays automatic: the reader sizes the row by its font and borders.
    const double height = row->Height;
    bool firstCell = true;
    for (const auto& cell : row->Cells) {
      int mark = firstCell ? (firstRow && table.NewPage ? kCellMarkPageRow : kCellMarkRow) : 0;
      if (cell->Mark != 0) mark = cell->Mark;
      if ((mark == kCellMarkRow || mark == kCellMarkPageRow) && table.KeepRows && !firstRow) mark |= kCellMarkKeep;
      firstCell = false;
      if (cell->ContentType == kContentPicture) {
        printer_->AddPictureCell(cell->ContentType, mark, ToPictureData(cell->Picture), table.LeftIndent,
                                 table.CellGap, cell->Width, cell->PictureHeight, cell->BorderSides,
                                 cell->BorderStyle, cell->Shading, cell->PictureInfo, cell->BackColour,
                                 cell->BorderColour);
      } else if (cell->ContentType == kContentBarCode) {
        printer_->AddBarCodeCell(cell->ContentType, mark, cell->Text, table.LeftIndent, table.CellGap, cell->Width,
                                 height, cell->BorderSides, cell->BorderStyle, cell->Shading, cell->BarCodeInfo,
                                 cell->BackColour, cell->BorderColour);
      } else {
        printer_->AddTextCell(cell->ContentType, mark, cell->Text, table.LeftIndent, table.CellGap, cell->Width,
                              height, cell->BorderSides, cell->BorderStyle, cell->Shading, ToTextFormat(cell->Format),
                              cell->BackColour, cell->BorderColour);
      }
    }
    firstRow = false;
  }
}

void CBaseWMFReport::WriteHeader(CTableDescrEntry& table) {
  if (table.Rows.empty()) return;
  WriteTable(table);
  printer_->EndHeaderSection();
}

void CBaseWMFReport::WriteFooter(CTableDescrEntry& table) {
  if (table.Rows.empty()) return;
  WriteTable(table);
  printer_->EndFooterSection();
}

void CBaseWMFReport::WriteGroup(CTableDescrEntry& table) {
  if (!table.Rows.empty()) WriteTable(table);
}

void CBaseWMFReport::Finish() {
  std::string tempName;
  try {
    ::close(CreatePrivateTempFile("RPT", ".tmp", tempName));
  } catch (const EInOutError& e) {
    ReportWriteFailure(PrivateTempDirectory(), e.ErrorCode());
    return;
  }
  const std::string target = Mode == 3 ? fileName_ : tempName;
  printer_->PrepareSave();
  if (!printer_->SaveToFile(target)) {
    const int error = errno;
    ::unlink(tempName.c_str());
    ReportWriteFailure(target, error);
    return;
  }
  switch (Mode) {
    case 0:
    case 1: {
      const std::uint32_t flags = kLaunchFlagsBase | (Mode == 0 ? kLaunchOpen : kLaunchPrintTo);
      if (!LaunchViewer(ownerWindow_, flags, tempName.c_str(), printerName_.c_str())) {
        const int error = errno;
        ::unlink(tempName.c_str());
        Status = -1;
        DoProgress(Mode == 0 ? kProgressViewerError : kProgressError, 0,
                   Format("LaunchViewer failed with print to option, reported error %d", error));
      }
      break;
    }
    case 3: ::unlink(tempName.c_str()); break;
    case 4: ConvertToPdf(tempName); break;
    default: break;
  }
}

void CBaseWMFReport::ConvertToPdf(const std::string& tempName) {
  // The failures are reported after the conversion, so that a callback that
  // raises does not land in the conversion's own handler.
  bool exported = false;
  int error = 0;
  bool raised = false;
  std::string exception;
  try {
    RptFile::CReport report(tempName, RptFile::kDeleteOnClose);
    TPageSetup setup;
    const TPageSetup* page = nullptr;
    if (PageHeight == 14) {
      setup = TPageSetup::LegalPortrait();
      page = &setup;
    } else if (PageWidth == 14) {
      setup = TPageSetup::LegalLandscape();
      page = &setup;
    }
    errno = 0;
    exported = report.Export(fileName_, 1, page);
    error = errno;
  } catch (const std::exception& e) {
    raised = true;
    exception = e.what();
    ::unlink(tempName.c_str());
  }
  if (raised) {
    Status = -1;
    DoProgress(kProgressError, 0, Format("VqViewerReport.CReport Exception (%s)", exception.c_str()));
  } else if (!exported) {
    ReportWriteFailure(fileName_, error);
  }
}

}  // namespace korvane::VqViewerReport
