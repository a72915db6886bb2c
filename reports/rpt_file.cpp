#include "reports/rpt_file.h"

#include "reports/rpt_file_internal.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "foundation/core/trace.h"
#include "reports/le_bytes.h"
#include "reports/report_canvas.h"

namespace korvane {

KORVANE_DEFINE_EXCEPTION(EReport);
KORVANE_DEFINE_EXCEPTION(EPrint);

TPageSetup TPageSetup::LetterPortrait() { return {0, 5100, 6600, 4500, 6000, 600, 600, 150, 150, 300, 300, 300, 300, {}}; }
TPageSetup TPageSetup::LetterLandscape() { return {0, 6600, 5100, 6000, 4500, 600, 600, 150, 150, 300, 300, 300, 300, {}}; }
TPageSetup TPageSetup::LegalPortrait() { return {0, 5100, 8400, 4500, 7800, 600, 600, 150, 150, 300, 300, 300, 300, {}}; }
TPageSetup TPageSetup::LegalLandscape() { return {0, 8400, 5100, 7800, 4500, 600, 600, 150, 150, 300, 300, 300, 300, {}}; }

namespace RptFile {

const std::string* CReportProperties::Find(std::string_view name) const {
  for (const auto& [key, value] : Items) {
    if (AsciiSameText(key, name)) return &value;
  }
  return nullptr;
}

namespace {

constexpr std::size_t kBlockHeader = 8;
constexpr const char* kKnownTags[] = {"RP85", "HEAD", "FOOT", "BODY", "LAYT", "FONT",
                                      "STTB", "CLTB", "STOP", "COMP", "PIXS"};

bool TagIs(std::span<const std::uint8_t> image, std::size_t at, const char* tag) {
  return at + 4 <= image.size() && std::memcmp(image.data() + at, tag, 4) == 0;
}

bool KnownTagAt(std::span<const std::uint8_t> image, std::size_t at) {
  for (const char* tag : kKnownTags) {
    if (TagIs(image, at, tag)) return true;
  }
  return false;
}

[[noreturn]] void Bad(std::string_view what, std::size_t offset, const std::string& expected,
                      unsigned long long found) {
  throw EReport(Format("%.*s at offset %zu: expected %s, found %llu", static_cast<int>(what.size()), what.data(),
                       offset, expected.c_str(), found));
}

// Integer value of a property as the version rules read it: -1 when not a number.
int VersionOf(const std::string* value) {
  if (!value) return 0;
  const std::string& v = *value;
  std::size_t i = 0;
  bool negative = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
  if (i == v.size()) return -1;
  long long n = 0;
  for (; i < v.size(); ++i) {
    if (v[i] < '0' || v[i] > '9') return -1;
    n = n * 10 + (v[i] - '0');
    if (n > 0x7FFFFFFF) return -1;
  }
  return static_cast<int>(negative ? -n : n);
}

}  // namespace

struct CReport::Mapping {
  void* address = MAP_FAILED;
  std::size_t size = 0;
  ~Mapping() {
    if (address != MAP_FAILED) munmap(address, size);
  }
};

CReport::CReport(const std::string& fileName, std::uint32_t openFlags)
    : fileName_(fileName), openFlags_(openFlags), mapping_(std::make_unique<Mapping>()),
      pictureCache_(std::make_unique<PictureCache>()) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EReport("CreateFile");
  // Delete-on-close: the name goes now, the mapping keeps the data.
  if (openFlags & kDeleteOnClose) ::unlink(fileName.c_str());
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    throw EReport("CreateFile");
  }
  if (st.st_size <= static_cast<off_t>(kBlockHeader)) {
    ::close(fd);
    throw EReport("File is too small to be a report file.");
  }
  mapping_->size = static_cast<std::size_t>(st.st_size);
  mapping_->address = ::mmap(nullptr, mapping_->size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapping_->address == MAP_FAILED) throw EReport("MapViewOfFile");
  image_ = std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(mapping_->address), mapping_->size);
  if (!TagIs(image_, 0, "RP85")) throw EReport("File is not a report file.");
  Load();
}

CReport::~CReport() = default;

void CReport::Load() {
  ReadProperties();
  const std::size_t rp85End = kBlockHeader + le::U32(image_, 4);
  version_ = VersionOf(properties_.Find("Version"));
  const bool useCompressed = version_ <= 2;
  if (version_ > 2) version_ = 0;  // a newer writer: show the stand-by content
  if (useCompressed) {
    // Look for "COMP" among the blocks behind the properties.
    std::size_t at = rp85End;
    while (at + kBlockHeader <= image_.size() && !TagIs(image_, at, "STOP")) {
      const std::uint32_t length = le::U32(image_, at + 4);
      if (length > image_.size() - at - kBlockHeader) {
        Bad("Block", at, Format("a length of at most %zu", image_.size() - at - kBlockHeader), length);
      }
      if (TagIs(image_, at, "COMP")) {
        Inflate(rp85End, at, length);
        break;
      }
      at += kBlockHeader + length;
    }
  }
  IndexBlocks(rp85End);
  ReadStrings();
  ReadFonts();
  ReadCells();
  ReadPictures();
  for (TSection s : {TSection::Header, TSection::Footer, TSection::Body}) {
    ReadEntries(s);
    MatchSubsections(s);
  }
  if (layt_.offset) {
    if (layt_.length < TLayoutRecord::kSize) {
      Bad("LAYT", layt_.offset, Format("at least %zu bytes", TLayoutRecord::kSize), layt_.length);
    }
    layout_ = DecodeLayout(image_.subspan(layt_.offset).first<TLayoutRecord::kSize>());
  }
}

void CReport::ReadProperties() {
  const std::uint32_t length = le::U32(image_, 4);
  if (length > image_.size() - kBlockHeader) throw EReport("Unknown version");
  std::vector<std::string> texts;
  std::size_t at = kBlockHeader;
  const std::size_t end = kBlockHeader + length;
  while (at < end) {
    const void* nul = std::memchr(image_.data() + at, 0, end - at);
    if (!nul) throw EReport("Unknown version");
    const auto* stop = static_cast<const std::uint8_t*>(nul);
    texts.emplace_back(reinterpret_cast<const char*>(image_.data() + at), stop - (image_.data() + at));
    at = static_cast<std::size_t>(stop - image_.data()) + 1;
  }
  for (std::size_t i = 0; i + 1 < texts.size(); i += 2) properties_.Items.emplace_back(texts[i], texts[i + 1]);
}

void CReport::Inflate(std::size_t rp85End, std::size_t compAt, std::uint32_t compLength) {
  const std::size_t payload = compAt + kBlockHeader;
  if (compLength < 4) Bad("CreateCompressedReport: COMP", compAt, "a length of at least 4", compLength);
  const std::uint32_t size = le::U32(image_, payload);
  if (size > kMaxUncompressedSize) {
    Bad("CreateCompressedReport: COMP", payload, Format("a size of at most %u", kMaxUncompressedSize), size);
  }
  std::vector<std::uint8_t> inflated(rp85End + size);
  std::memcpy(inflated.data(), image_.data(), rp85End);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw EReport("CreateCompressedReport");
  z.next_in = const_cast<Bytef*>(image_.data() + payload + 4);
  z.avail_in = compLength - 4;
  z.next_out = inflated.data() + rp85End;
  z.avail_out = size;
  int rc = inflate(&z, Z_FINISH);
  if (rc == Z_BUF_ERROR && z.avail_out == 0 && z.avail_in > 0) {
    // The output is full; a stream that still has data is longer than declared.
    std::uint8_t probe;
    z.next_out = &probe;
    z.avail_out = 1;
    rc = inflate(&z, Z_FINISH);
    if (rc != Z_STREAM_END || z.avail_out == 0) rc = Z_DATA_ERROR;
  }
  const unsigned long produced = z.total_out;
  inflateEnd(&z);
  if (rc != Z_STREAM_END || produced != size) {
    Bad("CreateCompressedReport: COMP", payload, Format("%u uncompressed bytes", size), produced);
  }
  inflated_ = std::move(inflated);
  image_ = inflated_;
}

void CReport::IndexBlocks(std::size_t from) {
  std::size_t at = from;
  while (at < image_.size()) {
    if (image_.size() - at < kBlockHeader) Bad("Block header", at, "8 bytes", image_.size() - at);
    if (TagIs(image_, at, "STOP")) break;
    std::size_t length = le::U32(image_, at + 4);
    const std::size_t payload = at + kBlockHeader;
    if (TagIs(image_, at, "STTB") && version_ == 1) {
      // Version 1 may carry a wrong length: measure the strings instead.
      if (image_.size() - payload < 4) Bad("STTB", payload, "a count", image_.size() - payload);
      std::uint32_t count = le::U32(image_, payload);
      std::size_t p = payload + 4;
      for (; count > 0 && p < image_.size() && !KnownTagAt(image_, p); --count) {
        p += 1 + image_[p];
        if (p > image_.size()) Bad("STTB", payload, "strings inside the file", p);
      }
      length = p - payload;
    } else if (length > image_.size() - payload) {
      Bad("Block", at, Format("a length of at most %zu", image_.size() - payload), length);
    }
    Block* block = nullptr;
    if (TagIs(image_, at, "HEAD")) block = &head_;
    else if (TagIs(image_, at, "FOOT")) block = &foot_;
    else if (TagIs(image_, at, "BODY")) block = &body_;
    else if (TagIs(image_, at, "LAYT")) block = &layt_;
    else if (TagIs(image_, at, "FONT")) block = &font_;
    else if (TagIs(image_, at, "STTB")) block = &sttb_;
    else if (TagIs(image_, at, "CLTB")) block = &cltb_;
    else if (TagIs(image_, at, "PIXS")) block = &pixs_;
    if (block && block->offset == 0) *block = {payload, length};
    at = payload + length;
  }
}

namespace {

// The count at the start of a table block, checked against the room for its records.
std::uint32_t CountOf(std::span<const std::uint8_t> image, std::string_view tag, std::size_t offset,
                      std::size_t length, std::size_t recordSize) {
  if (length < 4) Bad(tag, offset, "a length of at least 4", length);
  const std::uint32_t count = le::U32(image, offset);
  const std::size_t room = (length - 4) / recordSize;
  if (count > room) Bad(tag, offset, Format("a count of at most %zu", room), count);
  return count;
}

}  // namespace

void CReport::ReadStrings() {
  if (!sttb_.offset) return;
  const std::uint32_t count = CountOf(image_, "STTB", sttb_.offset, sttb_.length, 1);
  const std::size_t end = sttb_.offset + sttb_.length;
  std::size_t at = sttb_.offset + 4;
  strings_.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto* text = reinterpret_cast<const char*>(image_.data() + at);
    if (version_ >= 2) {
      const void* nul = std::memchr(image_.data() + at, 0, end - at);
      if (!nul) Bad("STTB", at, "a NUL-terminated string", end - at);
      const std::size_t n = static_cast<const std::uint8_t*>(nul) - (image_.data() + at);
      strings_.emplace_back(text, n);
      at += n + 1;
    } else {
      if (at >= end) break;  // version 1 counts may be larger than the strings
      const std::size_t n = image_[at];
      if (n > end - at - 1) Bad("STTB", at, Format("a string of at most %zu bytes", end - at - 1), n);
      strings_.emplace_back(text + 1, n);
      at += n + 1;
    }
  }
}

void CReport::ReadFonts() {
  if (!font_.offset) return;
  const std::uint32_t count = CountOf(image_, "FONT", font_.offset, font_.length, TFontRecord::kSize);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = font_.offset + 4 + i * TFontRecord::kSize;
    const TFontRecord r = DecodeFontRecord(image_.subspan(at).first<TFontRecord::kSize>());
    if (r.NameIndex < -1 || r.NameIndex >= static_cast<std::int64_t>(strings_.size())) {
      Bad("FONT", at + 6, Format("a face index below %zu", strings_.size()), static_cast<std::uint32_t>(r.NameIndex));
    }
    fonts_.push_back({static_cast<int>(i) - 1, r.Charset, r.Family, r.Pitch,
                      r.NameIndex < 0 ? std::string("Times New Roman") : std::string(strings_[r.NameIndex])});
  }
}

void CReport::ReadCells() {
  if (!cltb_.offset) return;
  const std::uint32_t count = CountOf(image_, "CLTB", cltb_.offset, cltb_.length, TCellRecord::kSize);
  cells_.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    cells_.push_back(DecodeCellRecord(image_.subspan(cltb_.offset + 4 + i * TCellRecord::kSize).first<TCellRecord::kSize>()));
  }
}

void CReport::ReadPictures() {
  if (!pixs_.offset) return;
  const std::uint32_t count = CountOf(image_, "PIXS", pixs_.offset, pixs_.length, 4);
  const std::uint64_t header = 4 + 4 * (std::uint64_t{count} + 1);
  if (header > pixs_.length) Bad("PIXS", pixs_.offset, Format("at most %zu pictures", pixs_.length / 4 - 2), count);
  std::uint32_t previous = static_cast<std::uint32_t>(header);
  for (std::uint32_t i = 0; i <= count; ++i) {
    const std::size_t at = pixs_.offset + 4 + 4 * std::size_t{i};
    const std::uint32_t offset = le::U32(image_, at);
    if (offset < previous || offset > pixs_.length) {
      Bad("PIXS", at, Format("an offset from %u to %zu", previous, pixs_.length), offset);
    }
    if (i > 0) pictures_.emplace_back(static_cast<std::uint32_t>(pixs_.offset + previous), offset - previous);
    previous = offset;
  }
}

void CReport::ReadEntries(TSection section) {
  const Block& block = section == TSection::Header ? head_ : section == TSection::Footer ? foot_ : body_;
  const char* tag = section == TSection::Header ? "HEAD" : section == TSection::Footer ? "FOOT" : "BODY";
  if (!block.offset) return;
  const std::uint32_t count = CountOf(image_, tag, block.offset, block.length, TReportEntry::kSize);
  auto& entries = entries_[static_cast<int>(section)];
  entries.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = block.offset + 4 + i * TReportEntry::kSize;
    const TReportEntry e = DecodeEntry(image_.subspan(at).first<TReportEntry::kSize>());
    if (e.Cell() >= cells_.size()) Bad(tag, at, Format("a cell index below %zu", cells_.size()), e.Cell());
    if (e.Type() > kEntryBarCode) Bad(tag, at, "an entry type from 0 to 5", e.Type());
    if ((e.Ref & 0x0FF00000) != 0) Bad(tag, at, "zero bits 20 to 27", e.Ref);
    const bool picture = e.Type() == kEntryPicture;
    const std::int64_t limit = picture ? static_cast<std::int64_t>(pictures_.size()) + 1
                                       : static_cast<std::int64_t>(strings_.size());
    if (e.Data < -1 || e.Data >= limit) {
      Bad(tag, at + 4, Format(picture ? "a picture number up to %lld" : "a string index below %lld",
                              static_cast<long long>(picture ? limit - 1 : limit)),
          static_cast<std::uint32_t>(e.Data));
    }
    entries.push_back(e);
  }
}

void CReport::MatchSubsections(TSection section) {
  const Block& block = section == TSection::Header ? head_ : section == TSection::Footer ? foot_ : body_;
  const auto& entries = entries_[static_cast<int>(section)];
  auto& ends = subEnd_[static_cast<int>(section)];
  ends.assign(entries.size(), -1);
  std::vector<int> open;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int mark = MarkKind(cells_[entries[i].Cell()].Mark);
    if (mark == kMarkSubStart) {
      if (open.size() >= static_cast<std::size_t>(kMaxSubsectionDepth)) {
        Bad("Subsection", block.offset + 4 + i * TReportEntry::kSize, Format("a nesting depth of at most %d", kMaxSubsectionDepth), open.size() + 1);
      }
      open.push_back(static_cast<int>(i));
    } else if (mark == kMarkSubEnd && !open.empty()) {
      ends[open.back()] = static_cast<int>(i);
      open.pop_back();
    }
  }
  // An unmatched start ends with its section.
  for (int i : open) ends[i] = static_cast<int>(entries.size());
}

const std::vector<TReportEntry>& CReport::Entries(TSection section) const {
  return entries_[static_cast<int>(section)];
}

bool CReport::GetLayoutFlags(std::uint32_t& flags) const {
  if (!layt_.offset) return false;
  flags = layout_.Flags;
  return true;
}

const std::string& CReport::FaceOf(int fontIndex) const {
  static const std::string kDefault = "Times New Roman";
  if (fonts_.empty()) return kDefault;
  const int position = fontIndex + 1;
  if (position < 0 || position >= static_cast<int>(fonts_.size())) return fonts_.front().Face;
  return fonts_[position].Face;
}

std::string_view CReport::EntryText(TSection section, int entry) const {
  const TReportEntry& e = entries_[static_cast<int>(section)][entry];
  if (e.Type() == kEntryPicture || e.Data < 0) return {};
  return strings_[e.Data];
}

}  // namespace RptFile
}  // namespace korvane
