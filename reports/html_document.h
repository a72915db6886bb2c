#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "reports/report_geometry.h"

namespace korvane {

class CAtomicFile;
namespace VqViewerReport {
struct TCellFormat;
}

/// Writes an HTML 3.2 page in the order it is told: a style sheet with one
/// paragraph class per font, an outer page table and one table per report
/// row. Texts are escaped ("&", "<", ">" and, as the page declares no
/// character set, every character beyond ASCII as &#N;). The file is written
/// beside its name and put in place by Close, so a failed page leaves nothing.
class KORVANE_API CHTMLDocument {
 public:
  struct CHTMLFontEntry {
    std::string Name;
    int Charset = 0, Family = 0, Pitch = 0;
  };

  /// A leading "%" of the name becomes the path separator.
  explicit CHTMLDocument(std::string fileName);
  ~CHTMLDocument();
  CHTMLDocument(const CHTMLDocument&) = delete;
  CHTMLDocument& operator=(const CHTMLDocument&) = delete;

  /// "Helvetica" is kept as "Arial", "Times Roman" as "Times New Roman".
  int AddFont(const std::string& name, int charset, int family, int pitch);
  /// False (errno set) when the file cannot be created; nothing is written then.
  bool Open(const TReportMargins& margins, bool landscape, double pageWidth, double pageHeight);
  /// Puts the file in place; false (errno set) when never opened or not written.
  bool Close();
  void BeginHeader() { headerMode_ = true; }
  void EndHeader() { headerMode_ = false; }
  void Separator();
  void ClearColumns() { rowWidth_ = 0; }
  void AddColumn(double width) { rowWidth_ += width; }
  void BeginTable(int borderSides, int borderStyle, double leftIndent, double cellGap);
  void EndTable();
  void BeginRow(std::uint8_t mark);
  void EndRow();
  void BeginCell(const VqViewerReport::TCellFormat& format, double width);
  void WriteCellText(std::string_view text, const VqViewerReport::TCellFormat& format);
  void EndCell();
  int GetStatus() const { return 0; }

  const std::string& FileName() const { return fileName_; }

 private:
  void Tag(std::string_view text);
  void LineBreak();
  void Text(std::string_view text);
  std::string Percent(double inches) const;

  std::string fileName_;
  std::unique_ptr<CAtomicFile> file_;
  std::string out_;
  double pageHeight_ = 0, pageWidth_ = 0, usableWidth_ = 0;
  std::vector<CHTMLFontEntry> fonts_;
  std::uint8_t rowMark_ = 0;
  bool inTable_ = false, inCell_ = false, headerMode_ = false;
  double rowWidth_ = 0;
};

/// "#RRGGBB" of a colour with red in the low byte.
KORVANE_API std::string HtmlColour(std::int32_t colour);

}  // namespace korvane
