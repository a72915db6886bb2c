#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/core/api.h"

// The fixed records of a report file. Every record is encoded and decoded
// field by field in little-endian; the OFFSET/SIZE tables sit beside the
// code in report_records.cpp.

namespace korvane {

/// Entry types in the top 4 bits of an entry's Ref; the low 20 bits index the cell table.
inline constexpr std::uint32_t kEntryText = 0x0;
inline constexpr std::uint32_t kEntryGroupStart = 0x1;
inline constexpr std::uint32_t kEntryLink = 0x2;
inline constexpr std::uint32_t kEntryGroupEnd = 0x3;
inline constexpr std::uint32_t kEntryPicture = 0x4;
inline constexpr std::uint32_t kEntryBarCode = 0x5;
inline constexpr std::uint32_t kEntryCellMask = 0x000FFFFF;
inline constexpr int kEntryTypeShift = 28;

/// Layout flags.
inline constexpr std::uint32_t kLayoutLandscape = 0x1;
inline constexpr std::uint32_t kLayoutNoHeader = 0x10000000;
inline constexpr std::uint32_t kLayoutNoFooter = 0x20000000;

/// Cell marks (low 12 bits) and the keep-with-previous modifier.
inline constexpr int kMarkNone = 0;
inline constexpr int kMarkRow = 1;
inline constexpr int kMarkPageRow = 2;
inline constexpr int kMarkSubStart = 3;
inline constexpr int kMarkSubEnd = 4;
inline constexpr int kMarkKeepWithPrevious = 0x1000;
inline constexpr int MarkKind(int mark) { return mark & 0xFFF; }

struct TReportEntry {
  static constexpr std::size_t kSize = 8;
  std::uint32_t Ref = 0;
  std::int32_t Data = -1;
  std::uint32_t Cell() const { return Ref & kEntryCellMask; }
  std::uint32_t Type() const { return Ref >> kEntryTypeShift; }
};

struct TFontRecord {
  static constexpr std::size_t kSize = 10;
  std::int16_t Charset = 0;
  std::int16_t Family = 0;
  std::int16_t Pitch = 0;
  std::int32_t NameIndex = -1;
};

struct TLayoutRecord {
  static constexpr std::size_t kSize = 20;
  float Top = 0, Left = 0, Right = 0, Bottom = 0;
  std::uint32_t Flags = 0;
};

/// Format of a text cell.
struct TTextFormat {
  static constexpr std::size_t kSize = 43;
  std::int16_t FontIndex = 0;
  std::int16_t PointSize = 10;
  std::int16_t Style = 0;  // 1 bold, 2 italic, 4 underline, 128 strike-out
  std::int16_t HorzAlign = 0;  // 0 left, 1 right, 2 centre
  std::int16_t VertAlign = 0;  // 0 top, 1 bottom, 2 middle
  float Extra = 0;
  float TopInset = 0;     // fraction of the row height
  float BottomInset = 0;  // fraction of the row height
  std::int16_t BarSides = 0;
  std::int16_t BarStyle = 0;
  std::int16_t BarShading = 0;
  std::int32_t BarColour = 0;
  std::int32_t ReservedColour = 0;
  std::int32_t TextColour = 0;
  std::int16_t BarExtent = 0;  // 0 full, -n left n %, +n right n %
  std::uint8_t NoClip = 0;
};

inline constexpr std::uint32_t kPictureStretchWidth = 0x1;
inline constexpr std::uint32_t kPictureStretchHeight = 0x2;
inline constexpr std::uint32_t kPictureOwnSize = 0x4;
inline constexpr std::uint32_t kPictureFit = 0xB;  // bits 0, 1 and 3 together

struct TPictureInfo {
  static constexpr std::size_t kSize = 8;
  std::uint32_t Flags = 0;
  std::int16_t HorzAlign = 0;
  std::int16_t VertAlign = 0;
};

/// The 1-based number of a picture that an earlier picture cell stored.
struct TPictureNumber {
  int Number = 0;
};

/// Bar-code parameters of a cell; lengths in 1/10000 inch.
struct TBarCodeInfo {
  static constexpr std::size_t kSize = 32;
  std::int32_t Reserved = 0;
  std::int32_t Symbology = 0;
  std::int32_t Flags = 0;
  std::int32_t NarrowWidth = 100;
  std::int32_t Ratio = 2000;  // wide element in thousandths of the narrow one
  std::int32_t BackColour = 0xFFFFFF;  // -1 = no background
  std::int32_t BarColour = 0;
  std::int32_t MinHeight = 0;
};

inline constexpr std::size_t kCellContentSize = 43;
using TCellContent = std::array<std::uint8_t, kCellContentSize>;

/// One record of the cell table.
struct TCellRecord {
  static constexpr std::size_t kSize = 75;
  std::int16_t Mark = 0;
  float LeftIndent = 0;
  float Width = 0;
  float RowHeight = 0;
  float CellGap = 0;
  std::int16_t BorderSides = 0;  // 1 top, 2 bottom, 4 left, 8 right
  std::int16_t BorderStyle = 0;  // bits 4..7: line width class
  std::int16_t Shading = 0;
  TCellContent Content{};  // text format, picture or bar-code information
  std::int32_t BackColour = 0xFFFFFF;
  std::int32_t BorderColour = 0;
};

KORVANE_API void EncodeEntry(const TReportEntry& r, std::span<std::uint8_t, TReportEntry::kSize> out);
KORVANE_API TReportEntry DecodeEntry(std::span<const std::uint8_t, TReportEntry::kSize> in);
KORVANE_API void EncodeFontRecord(const TFontRecord& r, std::span<std::uint8_t, TFontRecord::kSize> out);
KORVANE_API TFontRecord DecodeFontRecord(std::span<const std::uint8_t, TFontRecord::kSize> in);
KORVANE_API void EncodeLayout(const TLayoutRecord& r, std::span<std::uint8_t, TLayoutRecord::kSize> out);
KORVANE_API TLayoutRecord DecodeLayout(std::span<const std::uint8_t, TLayoutRecord::kSize> in);
KORVANE_API void EncodeTextFormat(const TTextFormat& r, std::span<std::uint8_t, TTextFormat::kSize> out);
KORVANE_API TTextFormat DecodeTextFormat(std::span<const std::uint8_t, TTextFormat::kSize> in);
KORVANE_API void EncodePictureInfo(const TPictureInfo& r, std::span<std::uint8_t, TPictureInfo::kSize> out);
KORVANE_API TPictureInfo DecodePictureInfo(std::span<const std::uint8_t, TPictureInfo::kSize> in);
KORVANE_API void EncodeBarCodeInfo(const TBarCodeInfo& r, std::span<std::uint8_t, TBarCodeInfo::kSize> out);
KORVANE_API TBarCodeInfo DecodeBarCodeInfo(std::span<const std::uint8_t, TBarCodeInfo::kSize> in);
KORVANE_API void EncodeCellRecord(const TCellRecord& r, std::span<std::uint8_t, TCellRecord::kSize> out);
KORVANE_API TCellRecord DecodeCellRecord(std::span<const std::uint8_t, TCellRecord::kSize> in);

/// Content areas of a cell record, zero beyond the record that fills them.
KORVANE_API TCellContent TextContent(const TTextFormat& format);
KORVANE_API TCellContent PictureContent(const TPictureInfo& info);
KORVANE_API TCellContent BarCodeContent(const TBarCodeInfo& info);
KORVANE_API TTextFormat TextFormatOf(const TCellRecord& cell);
KORVANE_API TPictureInfo PictureInfoOf(const TCellRecord& cell);
KORVANE_API TBarCodeInfo BarCodeInfoOf(const TCellRecord& cell);

}  // namespace korvane
