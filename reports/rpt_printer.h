#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/core/api.h"
#include "reports/report_geometry.h"
#include "reports/report_records.h"

namespace korvane {

namespace RptFile {
/// A font of the report printer. Name holds at most 30 bytes, cut at a UTF-8 boundary.
struct CFontEntry {
  std::string Name;
  int Charset = 0;
  int Family = 0;
  int Pitch = 0;
};
}  // namespace RptFile

/// Picture of a picture cell: none, bytes to store (copied), or a stored picture's number.
using TPictureData = std::variant<std::monostate, std::span<const std::uint8_t>, TPictureNumber>;

/// Collects the cells of a report into page header, page footer and body and
/// writes them as a report file. Equal texts and equal cell descriptions are
/// stored once; the tables are hash maps over the encoded bytes with indexes
/// in insertion order, so writing stays linear in the number of cells.
/// Not thread-safe; one owner.
class KORVANE_API CRptPrinter {
 public:
  CRptPrinter(int mode, std::string fileName);
  ~CRptPrinter();
  CRptPrinter(const CRptPrinter&) = delete;
  CRptPrinter& operator=(const CRptPrinter&) = delete;

  /// Empties the font table and adds the default font "Times New Roman".
  void BeginDocument();
  /// Appends a font and answers its position (the default font is 0).
  int AddFont(std::string_view name, int charset, int family, int pitch);
  /// Stores the page size (inches; the orientation follows from it) and the
  /// margins, and empties the cell lists and the string and cell tables.
  void SetPageLayout(const TReportMargins& margins, double pageWidth, double pageHeight);

  /// contentType is the entry type already in the top 4 bits (0, or $1/$2/$3
  /// << 28 for outline entries). A text ends at its first NUL.
  void AddTextCell(std::uint32_t contentType, int mark, std::string_view text, double leftIndent, double cellGap,
                   double width, double rowHeight, int borderSides, int borderStyle, int shading,
                   const TTextFormat& format, std::int32_t backColour, std::int32_t borderColour);
  /// A number that names no stored picture gives the empty picture.
  void AddPictureCell(std::uint32_t contentType, int mark, const TPictureData& picture, double leftIndent,
                      double cellGap, double width, double pictureHeight, int borderSides, int borderStyle,
                      int shading, const TPictureInfo& info, std::int32_t backColour, std::int32_t borderColour);
  void AddBarCodeCell(std::uint32_t contentType, int mark, std::string_view text, double leftIndent, double cellGap,
                      double width, double rowHeight, int borderSides, int borderStyle, int shading,
                      const TBarCodeInfo& info, std::int32_t backColour, std::int32_t borderColour);

  /// The cells added so far become the page header (replacing an earlier one).
  void EndHeaderSection();
  /// The cells added since the header become the page footer.
  void EndFooterSection();
  /// Ignored unless both are given.
  void AddProperty(const char* name, const char* value);
  void PrepareSave() {}

  /// Writes the report file beside fileName and renames it into place; on any
  /// failure answers false and leaves nothing under fileName nor beside it.
  /// Raises nothing.
  bool SaveToFile(const std::string& fileName);

  int Orientation() const { return orientation_; }
  /// OR-ed into the file's layout flags (kLayoutNoHeader, kLayoutNoFooter).
  std::uint32_t LayoutFlags = 0;

  std::size_t StringCount() const;
  std::size_t CellCount() const;
  std::size_t PictureCount() const;
  const std::vector<RptFile::CFontEntry>& Fonts() const { return fonts_; }

 private:
  struct Tables;
  struct CCellPtr {
    std::int32_t Cell = 0;
    std::int32_t Data = -1;
    std::uint32_t Type = 0;
  };
  void AddCell(std::uint32_t type, int mark, double leftIndent, double cellGap, double width, double rowHeight,
               int borderSides, int borderStyle, int shading, const TCellContent& content, int kind,
               std::int32_t backColour, std::int32_t borderColour, std::int32_t data);
  std::vector<std::uint8_t> BuildFile();

  int mode_;
  std::string fileName_;
  int orientation_ = 1;
  double pageWidth_ = 8.5, pageHeight_ = 11.0;
  TReportMargins margins_;
  std::vector<RptFile::CFontEntry> fonts_;
  std::vector<CCellPtr> body_, header_, footer_;
  std::unique_ptr<Tables> tables_;
  std::vector<std::vector<std::uint8_t>> pictures_;
  std::vector<std::pair<std::string, std::string>> properties_;
};

}  // namespace korvane
