#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"
#include "reports/report_geometry.h"
#include "reports/report_records.h"

namespace korvane {

class ICanvas;
struct TCanvasPicture;

/// Errors of opening a report file; the message names what failed.
KORVANE_DECLARE_EXCEPTION(EReport, Exception);
/// A page that could not be drawn during an export.
KORVANE_DECLARE_EXCEPTION(EPrint, Exception);

namespace RptFile {

/// Sections of a report file.
enum class TSection { Header, Footer, Body };

/// Deepest nesting of subsections (cell marks 3 and 4) a file may use.
inline constexpr int kMaxSubsectionDepth = 16;
/// Largest uncompressed size a "COMP" block may declare.
inline constexpr std::uint32_t kMaxUncompressedSize = 256u << 20;
/// Opening flag: the file is removed once it is open (the mapping stays valid).
inline constexpr std::uint32_t kDeleteOnClose = 0x04000000;

/// The page list of one section: the index of each page's last entry (the list
/// starts with -1, so page n covers Ends[n-1] + 1 .. Ends[n]) and the height
/// used on each page. The body's list owns those of the header and footer.
struct CPages {
  TPageSetup Setup;
  std::vector<int> Ends{-1};
  std::vector<int> Heights;
  int LastHeight = 0;
  std::unique_ptr<CPages> Header, Footer;
  int Count() const { return static_cast<int>(Ends.size()) - 1; }
};

/// Properties of the "RP85" block in file order; Find ignores ASCII case.
class KORVANE_API CReportProperties {
 public:
  std::vector<std::pair<std::string, std::string>> Items;
  /// Nullptr when absent.
  const std::string* Find(std::string_view name) const;
};

/// The face of a font record, numbered from -1 in file order.
struct CFont {
  int Index = -1;
  int Charset = 0, Family = 0, Pitch = 0;
  std::string Face;
};

/// A report file opened for reading, paginating, drawing and export. The
/// file is untrusted: opening checks every length, index, offset and count
/// against the image and raises EReport naming the offset, what was expected
/// and what was found. Pagination and drawing never read outside the image.
class KORVANE_API CReport {
 public:
  /// Opens and indexes the file; raises EReport.
  CReport(const std::string& fileName, std::uint32_t openFlags = 0);
  ~CReport();
  CReport(const CReport&) = delete;
  CReport& operator=(const CReport&) = delete;

  const CReportProperties& GetProperties() const { return properties_; }
  /// False when the file has no "LAYT" block.
  bool GetLayoutFlags(std::uint32_t& flags) const;
  /// Copies setup and computes the body rectangle from the file's margins.
  bool Marginate(const TPageSetup& setup, TPageSetup& body) const;
  /// Breaks header, footer and body into pages; false (with a trace line) on failure.
  bool Paginate(const TPageSetup& setup, CPages& pages) const;
  /// Draws one page: header and footer (with page fields) and body page pageNumber.
  /// flags other than 0 are accepted and have no effect.
  bool Print(ICanvas& canvas, int page, int flags, int pageNumber, const CPages& pages) const;
  /// Kind 0 writes the (decompressed) image, kind 1 a PDF. A nullptr setup
  /// means letter landscape when the layout says landscape, else letter
  /// portrait. Never raises; on failure answers false and leaves no file.
  bool Export(const std::string& fileName, int kind, const TPageSetup* setup) const;
  /// Draws page pageNumber into a PNG at dpi dots per inch.
  bool ExportPagePng(const std::string& fileName, int pageNumber, const TPageSetup& setup, int dpi) const;

  /// Where a drawn entry ended up: called by the drawing routines for each entry.
  using TEntryPlaced = std::function<void(TSection section, int entry, const TRect& rect)>;
  bool PrintPage(ICanvas& canvas, int pageNumber, const CPages& pages, const TEntryPlaced& placed) const;

  int Version() const { return version_; }
  const std::vector<std::string_view>& Strings() const { return strings_; }
  const std::vector<TCellRecord>& Cells() const { return cells_; }
  const std::vector<TReportEntry>& Entries(TSection section) const;
  const std::vector<CFont>& Fonts() const { return fonts_; }
  const TLayoutRecord& Layout() const { return layout_; }
  /// The bytes of the report image (after decompression).
  std::span<const std::uint8_t> Image() const { return image_; }
  /// Face of a cell's font index; an unknown index gives the first font's.
  const std::string& FaceOf(int fontIndex) const;
  /// Height of the row that starts at entry, in device units of setup.
  int RowHeight(TSection section, int entry, const TPageSetup& setup) const;

 private:
  struct Mapping;
  struct PictureCache;
  void Load();
  void ReadProperties();
  void Inflate(std::size_t rp85End, std::size_t compAt, std::uint32_t compLength);
  void IndexBlocks(std::size_t from);
  void ReadStrings();
  void ReadFonts();
  void ReadCells();
  void ReadEntries(TSection section);
  void ReadPictures();
  void MatchSubsections(TSection section);
  bool PaginateRange(const TPageSetup& setup, TSection section, int first, int end, CPages& pages) const;
  int RangeHeight(const TPageSetup& setup, TSection section, int first, int end) const;
  int RowEnd(TSection section, int first, int end) const;
  int RowHeightOf(const TPageSetup& setup, TSection section, int first, int end) const;
  int PrintRange(ICanvas& canvas, const TPageSetup& setup, TSection section, int first, int end, const TRect& area,
                 int pageNumber, int pageCount, bool pageFields, const TEntryPlaced& placed) const;
  void DrawCell(ICanvas& canvas, const TPageSetup& setup, TSection section, int entry, const TRect& cellRect,
                int rowHeight, int pageNumber, int pageCount, bool pageFields) const;
  const TCanvasPicture* Picture(int number, bool withJpeg) const;
  bool PictureSize(int number, int& width, int& height) const;
  std::string_view EntryText(TSection section, int entry) const;
  bool ExportPdf(const std::string& fileName, const TPageSetup& setup) const;

  std::string fileName_;
  std::uint32_t openFlags_;
  std::unique_ptr<Mapping> mapping_;
  std::vector<std::uint8_t> inflated_;
  std::span<const std::uint8_t> image_;
  struct Block {
    std::size_t offset = 0;  // of the payload; 0 when absent
    std::size_t length = 0;
  };
  Block head_, foot_, body_, layt_, font_, sttb_, cltb_, pixs_;
  int version_ = 0;
  CReportProperties properties_;
  std::vector<std::string_view> strings_;
  std::vector<CFont> fonts_;
  std::vector<TCellRecord> cells_;
  std::vector<TReportEntry> entries_[3];
  std::vector<int> subEnd_[3];  // for mark-3 entries: index of the matching mark 4, or the section's end
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pictures_;  // offset in the image, size
  TLayoutRecord layout_;
  std::unique_ptr<PictureCache> pictureCache_;
};

}  // namespace RptFile
}  // namespace korvane
