#include "reports/rpt_printer.h"

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "foundation/text/text.h"
#include "foundation/core/trace.h"
#include "reports/atomic_file.h"
#include "reports/le_bytes.h"

namespace korvane {

namespace {

constexpr std::size_t kFontNameBytes = 30;
// Kind of a cell in the file's cell table (not the outline content type of a viewer cell).
constexpr int kCellKindText = 0, kCellKindPicture = 1, kCellKindBarCode = 2;
constexpr std::int32_t kNoBackground = 0xFFFFFF;

// Appends blocks (tag, u32 length, payload) to a byte buffer.
class BlockWriter {
 public:
  explicit BlockWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  std::size_t Begin(const char (&tag)[5]) {
    Bytes(tag, 4);
    const std::size_t at = out_.size();
    U32(0);
    return at;
  }
  void End(std::size_t lengthAt) {
    le::Put32(out_, lengthAt, static_cast<std::uint32_t>(out_.size() - lengthAt - 4));
  }
  void U32(std::uint32_t v) {
    const std::size_t at = out_.size();
    out_.resize(at + 4);
    le::Put32(out_, at, v);
  }
  template <std::size_t N>
  std::span<std::uint8_t, N> Room() {
    const std::size_t at = out_.size();
    out_.resize(at + N);
    return std::span<std::uint8_t, N>(out_.data() + at, N);
  }
  void Bytes(const void* data, std::size_t size) {
    if (size == 0) return;
    const std::size_t at = out_.size();
    out_.resize(at + size);
    std::memcpy(out_.data() + at, data, size);
  }
  void Empty(const char (&tag)[5]) { End(Begin(tag)); }

 private:
  std::vector<std::uint8_t>& out_;
};

std::string_view UpToNul(std::string_view text) {
  const std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

}  // namespace

// Distinct strings and cell records, each numbered in the order first added.
struct CRptPrinter::Tables {
  std::unordered_map<std::string, std::int32_t> stringIndex;
  std::vector<const std::string*> strings;
  std::unordered_map<std::string, std::int32_t> cellIndex;  // encoded record plus content kind
  std::vector<TCellRecord> cells;

  std::int32_t AddString(std::string_view text) {
    auto [it, added] = stringIndex.try_emplace(std::string(UpToNul(text)), static_cast<std::int32_t>(strings.size()));
    if (added) strings.push_back(&it->first);
    return it->second;
  }
  std::int32_t AddCell(const TCellRecord& cell, int kind) {
    std::string key(TCellRecord::kSize + 1, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(key.data());
    EncodeCellRecord(cell, std::span<std::uint8_t, TCellRecord::kSize>(bytes, TCellRecord::kSize));
    key.back() = static_cast<char>(kind);
    auto [it, added] = cellIndex.try_emplace(std::move(key), static_cast<std::int32_t>(cells.size()));
    if (added) cells.push_back(cell);
    return it->second;
  }
  void Clear() {
    stringIndex.clear();
    strings.clear();
    cellIndex.clear();
    cells.clear();
  }
};

CRptPrinter::CRptPrinter(int mode, std::string fileName)
    : mode_(mode), fileName_(std::move(fileName)), tables_(std::make_unique<Tables>()) {}

CRptPrinter::~CRptPrinter() = default;

std::size_t CRptPrinter::StringCount() const { return tables_->strings.size(); }
std::size_t CRptPrinter::CellCount() const { return tables_->cells.size(); }
std::size_t CRptPrinter::PictureCount() const { return pictures_.size(); }

void CRptPrinter::BeginDocument() {
  fonts_.clear();
  AddFont("Times New Roman", 0, 1, 2);
}

int CRptPrinter::AddFont(std::string_view name, int charset, int family, int pitch) {
  fonts_.push_back({std::string(Utf8Cut(name, kFontNameBytes)), charset, family, pitch});
  return static_cast<int>(fonts_.size()) - 1;
}

void CRptPrinter::SetPageLayout(const TReportMargins& margins, double pageWidth, double pageHeight) {
  pageWidth_ = pageWidth;
  pageHeight_ = pageHeight;
  orientation_ = pageHeight >= pageWidth ? 1 : 2;
  margins_ = margins;
  body_.clear();
  header_.clear();
  footer_.clear();
  tables_->Clear();
}

void CRptPrinter::AddCell(std::uint32_t type, int mark, double leftIndent, double cellGap, double width,
                          double rowHeight, int borderSides, int borderStyle, int shading,
                          const TCellContent& content, int kind, std::int32_t backColour,
                          std::int32_t borderColour, std::int32_t data) {
  TCellRecord cell;
  cell.Mark = static_cast<std::int16_t>(mark);
  cell.LeftIndent = static_cast<float>(leftIndent);
  cell.Width = static_cast<float>(width);
  cell.RowHeight = static_cast<float>(rowHeight);
  cell.CellGap = static_cast<float>(cellGap);
  cell.BorderSides = static_cast<std::int16_t>(borderSides);
  cell.BorderStyle = static_cast<std::int16_t>(borderStyle);
  cell.Shading = static_cast<std::int16_t>(shading);
  cell.Content = content;
  cell.BackColour = backColour;
  cell.BorderColour = borderColour;
  body_.push_back({tables_->AddCell(cell, kind), data, type});
}

void CRptPrinter::AddTextCell(std::uint32_t contentType, int mark, std::string_view text, double leftIndent,
                              double cellGap, double width, double rowHeight, int borderSides, int borderStyle,
                              int shading, const TTextFormat& format, std::int32_t backColour,
                              std::int32_t borderColour) {
  const std::uint32_t type = (contentType >> kEntryTypeShift) <= kEntryGroupEnd ? contentType >> kEntryTypeShift : 0;
  AddCell(type, mark, leftIndent, cellGap, width, rowHeight, borderSides, borderStyle, shading,
          TextContent(format), kCellKindText, backColour, borderColour, tables_->AddString(text));
}

void CRptPrinter::AddPictureCell(std::uint32_t, int mark, const TPictureData& picture, double leftIndent,
                                 double cellGap, double width, double pictureHeight, int borderSides,
                                 int borderStyle, int shading, const TPictureInfo& info, std::int32_t backColour,
                                 std::int32_t borderColour) {
  std::int32_t number = 0;  // the empty picture
  if (const auto* bytes = std::get_if<std::span<const std::uint8_t>>(&picture); bytes && !bytes->empty()) {
    pictures_.emplace_back(bytes->begin(), bytes->end());
    number = static_cast<std::int32_t>(pictures_.size());
  } else if (const auto* stored = std::get_if<TPictureNumber>(&picture);
             stored && stored->Number >= 1 && static_cast<std::size_t>(stored->Number) <= pictures_.size()) {
    number = stored->Number;
  }
  AddCell(kEntryPicture, mark, leftIndent, cellGap, width, pictureHeight, borderSides, borderStyle, shading,
          PictureContent(info), kCellKindPicture, backColour, borderColour, number);
}

void CRptPrinter::AddBarCodeCell(std::uint32_t, int mark, std::string_view text, double leftIndent,
                                 double cellGap, double width, double rowHeight, int borderSides, int borderStyle,
                                 int shading, const TBarCodeInfo& info, std::int32_t backColour,
                                 std::int32_t borderColour) {
  AddCell(kEntryBarCode, mark, leftIndent, cellGap, width, rowHeight, borderSides, borderStyle, shading,
          BarCodeContent(info), kCellKindBarCode, backColour, borderColour, tables_->AddString(text));
}

void CRptPrinter::EndHeaderSection() { header_ = std::exchange(body_, {}); }
void CRptPrinter::EndFooterSection() { footer_ = std::exchange(body_, {}); }

void CRptPrinter::AddProperty(const char* name, const char* value) {
  if (name && value) properties_.emplace_back(name, value);
}

namespace {

void WriteEntries(BlockWriter& w, const char (&tag)[5], const std::vector<std::pair<std::uint32_t, std::int32_t>>& entries) {
  const std::size_t at = w.Begin(tag);
  w.U32(static_cast<std::uint32_t>(entries.size()));
  for (const auto& [ref, data] : entries) EncodeEntry({ref, data}, w.Room<TReportEntry::kSize>());
  w.End(at);
}

void WriteLayout(BlockWriter& w, const TLayoutRecord& layout) {
  const std::size_t at = w.Begin("LAYT");
  EncodeLayout(layout, w.Room<TLayoutRecord::kSize>());
  w.End(at);
}

void WriteFonts(BlockWriter& w, const std::vector<TFontRecord>& fonts) {
  const std::size_t at = w.Begin("FONT");
  w.U32(static_cast<std::uint32_t>(fonts.size()));
  for (const auto& f : fonts) EncodeFontRecord(f, w.Room<TFontRecord::kSize>());
  w.End(at);
}

void WriteCells(BlockWriter& w, const std::vector<TCellRecord>& cells) {
  const std::size_t at = w.Begin("CLTB");
  w.U32(static_cast<std::uint32_t>(cells.size()));
  for (const auto& c : cells) EncodeCellRecord(c, w.Room<TCellRecord::kSize>());
  w.End(at);
}

// The content that readers of version 0 and 1 show in place of the compressed report.
void WriteStandBy(BlockWriter& w) {
  WriteLayout(w, {0.5f, 0.5f, 0.5f, 0.5f, 0});
  // Strings: the cells' texts first, then the face names, as the writer adds them.
  const char* strings[] = {" ", "This report must be viewed with a newer version of the Tervash Report Viewer",
                           "Times New Roman", "Arial"};
  WriteFonts(w, {{0, 1, 2, 2}, {0, 0, 0, 3}});
  TCellRecord blank;
  blank.Width = 1.0f;
  blank.RowHeight = 0.2f;
  blank.CellGap = 0.01f;
  TCellRecord message;
  message.Mark = kMarkPageRow;
  message.Width = 7.0f;
  message.CellGap = 0.01f;
  TTextFormat format;
  format.FontIndex = 0;
  format.PointSize = 12;
  message.Content = TextContent(format);
  WriteEntries(w, "HEAD", {{0, 0}, {0, 0}});
  WriteEntries(w, "FOOT", {{0, 0}, {0, 0}});
  WriteEntries(w, "BODY", {{1, 1}, {0, 0}});
  const std::size_t at = w.Begin("STTB");
  w.U32(4);
  for (const char* s : strings) {
    const auto n = static_cast<std::uint8_t>(std::strlen(s));
    w.Bytes(&n, 1);
    w.Bytes(s, n);
  }
  w.End(at);
  WriteCells(w, {blank, message});
}

// zlib stream at the highest level; false when zlib fails.
bool Deflate(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  out.resize(size);
  if (compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), Z_BEST_COMPRESSION) != Z_OK) {
    return false;
  }
  out.resize(size);
  return true;
}

}  // namespace

std::vector<std::uint8_t> CRptPrinter::BuildFile() {
  std::vector<std::uint8_t> file;
  BlockWriter w(file);

  const std::size_t rp85 = w.Begin("RP85");
  auto property = [&](const std::string& s) { w.Bytes(s.c_str(), s.size() + 1); };
  for (const auto& [name, value] : properties_) {
    property(name);
    property(value);
  }
  property("Version");
  property("2");
  w.End(rp85);

  WriteStandBy(w);

  std::vector<std::uint8_t> inner;
  BlockWriter c(inner);
  WriteLayout(c, {static_cast<float>(margins_.Top), static_cast<float>(margins_.Left),
                  static_cast<float>(margins_.Right), static_cast<float>(margins_.Bottom),
                  (orientation_ == 2 ? kLayoutLandscape : 0u) | LayoutFlags});
  std::vector<TFontRecord> fonts;
  for (const auto& f : fonts_) {
    fonts.push_back({static_cast<std::int16_t>(f.Charset), static_cast<std::int16_t>(f.Family),
                     static_cast<std::int16_t>(f.Pitch), f.Name.empty() ? -1 : tables_->AddString(f.Name)});
  }
  WriteFonts(c, fonts);
  auto entries = [](const std::vector<CCellPtr>& cells) {
    std::vector<std::pair<std::uint32_t, std::int32_t>> out;
    out.reserve(cells.size());
    for (const auto& p : cells) out.emplace_back(static_cast<std::uint32_t>(p.Cell) | (p.Type << kEntryTypeShift), p.Data);
    return out;
  };
  WriteEntries(c, "HEAD", entries(header_));
  WriteEntries(c, "FOOT", entries(footer_));
  WriteEntries(c, "BODY", entries(body_));
  const std::size_t sttb = c.Begin("STTB");
  c.U32(static_cast<std::uint32_t>(tables_->strings.size()));
  for (const std::string* s : tables_->strings) c.Bytes(s->c_str(), s->size() + 1);
  c.End(sttb);
  WriteCells(c, tables_->cells);
  const std::size_t pixs = c.Begin("PIXS");
  c.U32(static_cast<std::uint32_t>(pictures_.size()));
  std::uint32_t offset = 4 + 4 * static_cast<std::uint32_t>(pictures_.size() + 1);
  for (const auto& p : pictures_) {
    c.U32(offset);
    offset += static_cast<std::uint32_t>(p.size());
  }
  c.U32(offset);
  for (const auto& p : pictures_) c.Bytes(p.data(), p.size());
  c.End(pixs);
  c.Empty("STOP");

  std::vector<std::uint8_t> packed;
  if (inner.size() > std::numeric_limits<std::uint32_t>::max() || !Deflate(inner, packed) ||
      packed.size() > std::numeric_limits<std::uint32_t>::max() - 4) {
    return {};
  }
  const std::size_t comp = w.Begin("COMP");
  w.U32(0);  // uncompressed size, written back below
  w.Bytes(packed.data(), packed.size());
  w.End(comp);
  le::Put32(file, comp + 4, static_cast<std::uint32_t>(inner.size()));
  w.Empty("STOP");
  return file;
}

bool CRptPrinter::SaveToFile(const std::string& fileName) {
  try {
    const std::vector<std::uint8_t> file = BuildFile();
    if (file.empty()) return false;
    return WriteFileAtomically(fileName, file.data(), file.size());
  } catch (const std::exception& e) {
    DebugOut(std::string("CRptPrinter::SaveToFile: ") + e.what());
    return false;
  }
}

}  // namespace korvane
