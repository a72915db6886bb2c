#pragma once
// The renderers of the viewer report: each turns the report's tables into one
// output. The report creates one from its output format and forwards its
// build steps to it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/api.h"
#include "reports/viewer_report.h"

namespace korvane {

class CRTFDocument;
class CHTMLDocument;
class CRptPrinter;

namespace VqViewerReport {

/// The base renderer: page layout, font table, status and progress.
class KORVANE_API CBaseReport {
 public:
  explicit CBaseReport(int mode);
  virtual ~CBaseReport();
  CBaseReport(const CBaseReport&) = delete;
  CBaseReport& operator=(const CBaseReport&) = delete;

  int DoProgress(int code, std::uint8_t phase, const std::string& message);
  void SetProgressCallback(TReportProgressEvent callback) { progress_ = std::move(callback); }

  virtual void RegisterFonts(std::vector<CFontEntry>& fonts);
  virtual void BeginDocument();
  /// Stores the layout with its defaults (0.5-inch margins, letter page in the orientation).
  virtual void SetPageLayout(const TPageMargins* margins, bool landscape, double pageWidth, double pageHeight);
  virtual void Finish();
  virtual void WriteHeader(CTableDescrEntry& table);
  virtual void WriteFooter(CTableDescrEntry& table);
  virtual void WriteGroup(CTableDescrEntry& table);
  virtual int GetStatus();
  virtual void AddProperty(const char* name, const char* value);

  TPageMargins Margins;
  double PageWidth = 0;
  double PageHeight = 0;
  std::uint8_t Landscape = 0;
  std::vector<CFontEntry> Fonts;
  int Mode;
  int Status = 0;

 protected:
  /// Reports a file that could not be written ("Cannot write NAME: reason",
  /// code 9001) and sets the status to -1.
  void ReportWriteFailure(const std::string& fileName, int error);

 private:
  std::uint8_t progressFlag_ = 0;
  TReportProgressEvent progress_;
};

/// A renderer that drives a document (RTF or HTML): fonts, opening and
/// closing it, and the group tables.
template <typename TDocument>
class CDocumentReport : public CBaseReport {
 public:
  ~CDocumentReport() override;
  void RegisterFonts(std::vector<CFontEntry>& fonts) override;
  void SetPageLayout(const TPageMargins* margins, bool landscape, double pageWidth, double pageHeight) override;
  void Finish() override;
  void WriteGroup(CTableDescrEntry& table) override;
  int GetStatus() override { return Status; }

 protected:
  CDocumentReport(std::string fileName, std::unique_ptr<TDocument> document);
  virtual void WriteTable(const CTableDescrEntry& table) = 0;
  std::string fileName_;
  std::unique_ptr<TDocument> document_;
};

/// Writes an RTF document at the file name.
class KORVANE_API CBaseRTFReport : public CDocumentReport<CRTFDocument> {
 public:
  explicit CBaseRTFReport(const std::string& fileName);
  ~CBaseRTFReport() override;
  void WriteHeader(CTableDescrEntry& table) override;
  void WriteFooter(CTableDescrEntry& table) override;

 private:
  void WriteTable(const CTableDescrEntry& table) override;
};

/// Writes an HTML page at the file name; the page footer is not written.
class KORVANE_API CBaseHTMLReport : public CDocumentReport<CHTMLDocument> {
 public:
  explicit CBaseHTMLReport(const std::string& fileName);
  ~CBaseHTMLReport() override;
  void WriteHeader(CTableDescrEntry& table) override;

 private:
  void WriteTable(const CTableDescrEntry& table) override;
};

/// Writes a report file and by mode: 0 opens it in the viewer, 1 prints it,
/// 2 keeps the temporary file, 3 writes at the file name, 4 converts it to
/// PDF at the file name.
class KORVANE_API CBaseWMFReport : public CBaseReport {
 public:
  CBaseWMFReport(int mode, void* ownerWindow, const std::string& fileName);
  ~CBaseWMFReport() override;
  void RegisterFonts(std::vector<CFontEntry>& fonts) override;
  void BeginDocument() override;
  void SetPageLayout(const TPageMargins* margins, bool landscape, double pageWidth, double pageHeight) override;
  void Finish() override;
  void WriteHeader(CTableDescrEntry& table) override;
  void WriteFooter(CTableDescrEntry& table) override;
  void WriteGroup(CTableDescrEntry& table) override;
  int GetStatus() override { return Status; }
  void AddProperty(const char* name, const char* value) override;
  virtual void SetPrinterName(const std::string& name) { printerName_ = name; }

 private:
  void WriteTable(const CTableDescrEntry& table);
  void ConvertToPdf(const std::string& tempName);
  std::unique_ptr<CRptPrinter> printer_;
  void* ownerWindow_;
  std::string fileName_;
  std::string printerName_;
};

}  // namespace VqViewerReport
}  // namespace korvane
