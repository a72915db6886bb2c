#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "reports/report_geometry.h"

namespace korvane {

class CAtomicFile;

/// Writes an RTF 1 document in the order it is told: font table, page,
/// information group, header and footer groups and one table row per report
/// row. Texts are escaped; characters beyond ASCII are written as \'hh where
/// Windows-1252 has them, else as \uN? (surrogate pairs beyond U+FFFF). The
/// file is written beside its name and put in place by Close, so a failed
/// document leaves nothing. The creation time comes from the system clock.
class KORVANE_API CRTFDocument {
 public:
  struct CRtfFontEntry {
    std::string Name;
    int Charset = 0, Family = 0, Pitch = 0;
  };

  explicit CRTFDocument(std::string fileName);
  ~CRTFDocument();
  CRTFDocument(const CRTFDocument&) = delete;
  CRTFDocument& operator=(const CRTFDocument&) = delete;

  int AddFont(const std::string& name, int charset, int family, int pitch);
  /// False (errno set) when the file cannot be created; nothing is written then.
  bool Open(const TReportMargins& margins, bool landscape, double pageWidth, double pageHeight);
  void BeginHeader();
  void EndHeader();
  void BeginFooter();
  void EndFooter();
  void BeginRow(int borderSides, int borderStyle, double leftIndent, double cellGap, double height);
  void DefineCell(int borderSides, int borderStyle, int shading, double width);
  void BeginRowText(bool headerRow);
  void CellParagraph(int horzAlign, int borderSides, int borderStyle, int shading);
  void SetVertAlign(int) {}
  void WriteCellText(std::string_view text, int fontIndex, int pointSize, int style);
  void EndRow();
  /// Ends the document and puts the file in place; false (errno set) when it
  /// was never opened or could not be written.
  bool Close();
  int GetStatus() const { return 0; }

  /// What has been written and not yet flushed to the file (tests).
  const std::string& Pending() const { return out_; }

 private:
  void Word(std::string_view word);
  void Word(std::string_view word, long long number);
  void Raw(std::string_view text);
  void Text(std::string_view text);
  void BorderStyleWord(int style, bool paragraph);
  struct SideWord {
    int bit;
    const char* word;
  };
  /// The word and style of each side in borderSides, in the order given.
  void SideWords(int borderSides, int borderStyle, const SideWord (&sides)[4], bool paragraph);

  std::string fileName_;
  std::unique_ptr<CAtomicFile> file_;
  std::string out_;
  bool lastWasControlWord_ = false;
  std::vector<CRtfFontEntry> fonts_;
  double pageHeight_ = 0, pageWidth_ = 0;
  long long rowPosition_ = 0;
};

/// Inches to twips, truncated (a value a hair below a whole twip counts as it).
KORVANE_API long long InchesToTwips(double inches);

}  // namespace korvane
