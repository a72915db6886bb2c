#pragma once
// The viewer report: the document model every report of the system is built
// on. A report holds a font table, a page-header table, a page-footer table
// and group tables of rows and cells; Build hands them to the renderer chosen
// by the output format (RTF, HTML, or a report file that is viewed, printed,
// kept, saved or turned into PDF).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "foundation/core/api.h"
#include "reports/report_geometry.h"
#include "reports/report_records.h"

namespace korvane {

/// Margins of a report page, inches (Top, Left, Right, Bottom).
using TPageMargins = TReportMargins;

namespace VqViewerReport {

class CReport;
class CBaseReport;

/// Output formats of CReport's constructor.
enum TOutputFormat : int {
  kFormatRtf = 0,
  kFormatView = 1,
  kFormatPrint = 2,
  kFormatTempFile = 3,
  kFormatReportFile = 4,
  kFormatHtml = 5,
  kFormatPdf = 6,
};

/// Progress and error codes of the progress callback.
inline constexpr int kProgressPreparing = 0;
inline constexpr int kProgressError = 9001;
inline constexpr int kProgressViewerError = 9002;
inline constexpr int kProgressPhasePages = 101;

/// (Sender, Code, Flag by reference, Message, Phase) -> answer. Codes 9000 to
/// 9999 report errors; code 0 with phase 101 reports progress.
using TReportProgressEvent =
    std::function<int(const void* sender, int code, std::uint8_t& flag, const std::string& message, std::uint8_t phase)>;

/// One font of the report's font table; a cell's FontIndex is its position.
struct CFontEntry {
  std::string Name;
  int Charset = 0;
  int Family = 0;  // 1 roman, 2 swiss, 3 script, 4 and 5 decorative, 6 technical, 7 bidirectional
  int Pitch = 0;
  int RendererIndex = 0;  // what the renderer's document answered when the font was registered
};

/// Horizontal alignment: 0 left, 1 right, 2 centre. Vertical: 0 top, 1 bottom, 2 middle.
inline constexpr int kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2;
inline constexpr int kAlignTop = 0, kAlignBottom = 1, kAlignMiddle = 2;
/// Border sides.
inline constexpr int kBorderTop = 1, kBorderBottom = 2, kBorderLeft = 4, kBorderRight = 8, kBorderBox = 15;

/// Content types of a cell (report files also carry the outline entry types).
inline constexpr std::uint32_t kContentText = kEntryText << kEntryTypeShift;
inline constexpr std::uint32_t kContentOutlineStart = kEntryGroupStart << kEntryTypeShift;
inline constexpr std::uint32_t kContentOutlineLink = kEntryLink << kEntryTypeShift;
inline constexpr std::uint32_t kContentOutlineEnd = kEntryGroupEnd << kEntryTypeShift;
inline constexpr std::uint32_t kContentPicture = kEntryPicture << kEntryTypeShift;
inline constexpr std::uint32_t kContentBarCode = kEntryBarCode << kEntryTypeShift;

/// How a cell's text looks; copied by value.
struct TCellFormat {
  int FontIndex = 1;
  int PointSize = 12;
  int Style = 0;
  int HorzAlign = kAlignLeft;
  int VertAlign = kAlignTop;
  double Extra = 0;        // stored in report files only
  double TopInset = 0;     // report files: fraction of the row height
  double BottomInset = 0;  // report files: fraction of the row height
  int BorderSides = 0;     // RTF: paragraph borders inside the cell
  int BorderStyle = 0;
  int Shading = 0;
  std::int32_t BackColour = 0xFFFFFF;
  std::int32_t SecondColour = 0;
  std::int32_t TextColour = 0;  // 0 = default (black)
  int BarExtent = 0;
  std::uint8_t NoClip = 0;
};

/// The picture of a picture cell: none, bytes the cell owns, or the number of
/// a picture that an earlier cell stored.
using TCellPicture = std::variant<std::monostate, std::vector<std::uint8_t>, TPictureNumber>;

/// Mark values of a cell (low 12 bits) and the keep-with-previous flag.
inline constexpr int kCellMarkRow = 1, kCellMarkPageRow = 2, kCellMarkSubStart = 3, kCellMarkSubEnd = 4;
inline constexpr int kCellMarkKeep = 0x1000;

/// A cell.
class KORVANE_API CColEntry {
 public:
  CColEntry(std::string text, const TCellFormat& format, double width, int borderSides, int borderStyle, int shading);

  void SetFontIndex(int value) { Format.FontIndex = value; }
  void SetFontSize(int value) { Format.PointSize = value; }
  void SetHorzAlignment(int value) { Format.HorzAlign = value; }
  void SetVertAlignment(int value) { Format.VertAlign = value; }
  void SetStyle(int value) { Format.Style = value; }
  void SetTextColour(std::int32_t value) { Format.TextColour = value; }
  void SetBorders(int value) { BorderSides = value; }
  void SetBorderStyle(int value) { BorderStyle = value; }
  void SetShading(int value) { Shading = value; }
  /// Copies the format, borders, shading and both colours of source.
  void CopyStyle(const CColEntry& source);
  const std::string& GetText() const { return Text; }

  std::string Text;
  TCellFormat Format;
  double Width = 0;  // inches; report files: 0 = to the body's right edge, -1..-100 = percent
  int BorderSides = 0;
  int BorderStyle = 0;
  int Shading = 0;
  std::int32_t BackColour = 0xFFFFFF;
  std::int32_t BorderColour = 0;
  int Mark = 0;
  std::uint32_t ContentType = kContentText;
  TCellPicture Picture;
  double PictureHeight = 0;
  TPictureInfo PictureInfo;
  TBarCodeInfo BarCodeInfo;
};

/// A row; Height 0 is automatic: (S + S div 5) / 72 inch for S points of its first cell.
class KORVANE_API CRowEntry {
 public:
  explicit CRowEntry(double height);
  ~CRowEntry();

  /// Appends a cell in the default format without borders or shading.
  CColEntry* AddCell(std::string text, double width);
  /// 1..Count, or negative from the end; cells marked 3 or 4 are stepped over
  /// away from the end the index counts from. Nullptr when none is found.
  CColEntry* GetCell(int index) const;
  int Count() const { return static_cast<int>(Cells.size()); }
  /// The height the renderers use: Height, or the automatic one.
  double EffectiveHeight() const;

  std::vector<std::unique_ptr<CColEntry>> Cells;
  double Height = 0;
  std::uint8_t RowFlag = 0;
};

/// A table: the rows of the page header, the page footer or one group.
class KORVANE_API CTableDescrEntry {
 public:
  CTableDescrEntry(bool option, bool keepRows, bool newPage);
  virtual ~CTableDescrEntry();
  CTableDescrEntry(const CTableDescrEntry&) = delete;
  CTableDescrEntry& operator=(const CTableDescrEntry&) = delete;

  void SetLayout(int borderSides, int borderStyle, double leftIndent, double cellGap, double defaultRowHeight);
  void SetLeftIndent(double value) { LeftIndent = value; }
  /// 1..Count or negative from the end; nullptr outside.
  CRowEntry* GetRow(int index) const;
  CColEntry* GetCell(int row, int col) const;
  /// The first row added sets DefaultRowHeight.
  CRowEntry* AddRow(double height);
  int Count() const { return static_cast<int>(Rows.size()); }

  std::vector<std::unique_ptr<CRowEntry>> Rows;
  double LeftIndent = 0;
  double CellGap = 0;
  double DefaultRowHeight = 12.0;
  int BorderSides = 0;
  int BorderStyle = 0;
  std::uint8_t Option = 0;
  std::uint8_t KeepRows = 0;
  std::uint8_t NewPage = 0;
};

class KORVANE_API CHeaderEntry : public CTableDescrEntry {
 public:
  using CTableDescrEntry::CTableDescrEntry;
  ~CHeaderEntry() override;
};
class KORVANE_API CFooterEntry : public CTableDescrEntry {
 public:
  using CTableDescrEntry::CTableDescrEntry;
  ~CFooterEntry() override;
};
class KORVANE_API CGroupEntry : public CTableDescrEntry {
 public:
  using CTableDescrEntry::CTableDescrEntry;
  ~CGroupEntry() override;
};

/// The report. Built once; every group table handed over is freed by Build or
/// with the report. Not thread-safe; one owner.
class KORVANE_API CReport {
 public:
  /// Format 0..6 (TOutputFormat); any other raises EReport naming it.
  CReport(void* ownerWindow, int format, const std::string& fileName);
  virtual ~CReport();
  CReport(const CReport&) = delete;
  CReport& operator=(const CReport&) = delete;

  /// Also given to the renderer, which reports its failures through it.
  void SetProgressCallback(TReportProgressEvent callback);
  /// The callback's answer, or 1 without a callback.
  int DoProgress(int code, std::uint8_t phase, const std::string& message);
  /// Appends to the renderer's font table; answers the 0-based index.
  int AddFont(const std::string& name, int charset, int family, int pitch);
  /// A group table without frame and with DefaultRowHeight 0, for AddGroup.
  std::unique_ptr<CGroupEntry> NewGroupTable(bool option, bool keepRows, double leftIndent, double cellGap,
                                             bool newPage);
  /// The printer the report is printed on in format 2.
  void SetPrinterName(const std::string& name);

  virtual void BeginDocument();
  virtual void SetPageLayout(const TPageMargins* margins, bool landscape, double pageWidth, double pageHeight);
  virtual void Finish();
  /// Registers the fonts, lays out the page, writes header, footer and groups
  /// (freeing each group) and finishes. Nullptr margins are 0.5 inch; a page
  /// size of 0 is letter in the given orientation.
  virtual void Build(const TPageMargins* margins, bool landscape, double pageWidth, double pageHeight);
  virtual void WriteHeader();
  virtual void WriteFooter();
  virtual void WriteGroup(CTableDescrEntry& table);
  /// A bold, boxed, shaded title row in the page header.
  virtual void AddTitle(const std::string& title, int fontIndex, int pointSize);
  /// A spacer row and a row of LeftText and RightText in the page footer.
  virtual void AddFooter(const std::string& leftText, const std::string& rightText, int fontIndex, int pointSize);
  /// Takes the table over and clears the caller's pointer.
  virtual void AddGroup(std::unique_ptr<CGroupEntry>& table);
  virtual void AddGroupTable(std::unique_ptr<CGroupEntry> table);
  /// 0, or -1 once writing the output failed.
  virtual int GetStatus();

  CHeaderEntry& Header() { return *header_; }
  CFooterEntry& Footer() { return *footer_; }
  /// Group tables handed over; Build leaves nullptr in each slot.
  const std::vector<std::unique_ptr<CGroupEntry>>& Groups() const { return groups_; }
  CBaseReport& Output() { return *output_; }
  const std::vector<CFontEntry>& Fonts() const;

 private:
  std::unique_ptr<CBaseReport> output_;
  std::unique_ptr<CHeaderEntry> header_;
  std::unique_ptr<CFooterEntry> footer_;
  std::vector<std::unique_ptr<CGroupEntry>> groups_;
  void* ownerWindow_;
  TReportProgressEvent progress_;
  std::uint8_t progressFlag_ = 0;
};

/// The default format of AddCell: FontIndex 1, 12 points, white background.
inline TCellFormat DefaultCellFormat() { return {}; }

}  // namespace VqViewerReport
}  // namespace korvane
