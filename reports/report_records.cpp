#include "reports/report_records.h"

#include "reports/le_bytes.h"

namespace korvane {

using namespace le;

// ---- Entry of HEAD / FOOT / BODY -----------------------------------------
// OFFSET SIZE CONTENT
//   0     4   Ref: low 20 bits cell index, top 4 bits entry type
//   4     4   Data: string index, 1-based picture number, or -1
static_assert(TReportEntry::kSize == 4 + 4);

void EncodeEntry(const TReportEntry& r, std::span<std::uint8_t, TReportEntry::kSize> out) {
  Put32(out, 0, r.Ref);
  PutI32(out, 4, r.Data);
}
TReportEntry DecodeEntry(std::span<const std::uint8_t, TReportEntry::kSize> in) {
  return {U32(in, 0), I32(in, 4)};
}

// ---- Font record ----------------------------------------------------------
// OFFSET SIZE CONTENT
//   0     2   character set
//   2     2   family
//   4     2   pitch
//   6     4   string index of the face name, -1 none
static_assert(TFontRecord::kSize == 2 + 2 + 2 + 4);

void EncodeFontRecord(const TFontRecord& r, std::span<std::uint8_t, TFontRecord::kSize> out) {
  PutI16(out, 0, r.Charset);
  PutI16(out, 2, r.Family);
  PutI16(out, 4, r.Pitch);
  PutI32(out, 6, r.NameIndex);
}
TFontRecord DecodeFontRecord(std::span<const std::uint8_t, TFontRecord::kSize> in) {
  return {I16(in, 0), I16(in, 2), I16(in, 4), I32(in, 6)};
}

// ---- Layout ---------------------------------------------------------------
// OFFSET SIZE CONTENT
//   0     4   f32 top margin (inches)
//   4     4   f32 left margin
//   8     4   f32 right margin
//  12     4   f32 bottom margin
//  16     4   u32 flags: 1 landscape, $10000000 no header, $20000000 no footer
static_assert(TLayoutRecord::kSize == 4 * 4 + 4);

void EncodeLayout(const TLayoutRecord& r, std::span<std::uint8_t, TLayoutRecord::kSize> out) {
  PutF32(out, 0, r.Top);
  PutF32(out, 4, r.Left);
  PutF32(out, 8, r.Right);
  PutF32(out, 12, r.Bottom);
  Put32(out, 16, r.Flags);
}
TLayoutRecord DecodeLayout(std::span<const std::uint8_t, TLayoutRecord::kSize> in) {
  return {F32(in, 0), F32(in, 4), F32(in, 8), F32(in, 12), U32(in, 16)};
}

// ---- Text format ----------------------------------------------------------
// OFFSET SIZE CONTENT
//   0     2   FontIndex
//   2     2   PointSize
//   4     2   Style
//   6     2   HorzAlign
//   8     2   VertAlign
//  10     4   f32 Extra
//  14     4   f32 TopInset
//  18     4   f32 BottomInset
//  22     2   BarSides
//  24     2   BarStyle
//  26     2   BarShading
//  28     4   BarColour
//  32     4   reserved colour
//  36     4   TextColour
//  40     2   BarExtent
//  42     1   NoClip
static_assert(TTextFormat::kSize == 42 + 1);

void EncodeTextFormat(const TTextFormat& r, std::span<std::uint8_t, TTextFormat::kSize> out) {
  PutI16(out, 0, r.FontIndex);
  PutI16(out, 2, r.PointSize);
  PutI16(out, 4, r.Style);
  PutI16(out, 6, r.HorzAlign);
  PutI16(out, 8, r.VertAlign);
  PutF32(out, 10, r.Extra);
  PutF32(out, 14, r.TopInset);
  PutF32(out, 18, r.BottomInset);
  PutI16(out, 22, r.BarSides);
  PutI16(out, 24, r.BarStyle);
  PutI16(out, 26, r.BarShading);
  PutI32(out, 28, r.BarColour);
  PutI32(out, 32, r.ReservedColour);
  PutI32(out, 36, r.TextColour);
  PutI16(out, 40, r.BarExtent);
  out[42] = r.NoClip;
}
TTextFormat DecodeTextFormat(std::span<const std::uint8_t, TTextFormat::kSize> in) {
  TTextFormat r;
  r.FontIndex = I16(in, 0);
  r.PointSize = I16(in, 2);
  r.Style = I16(in, 4);
  r.HorzAlign = I16(in, 6);
  r.VertAlign = I16(in, 8);
  r.Extra = F32(in, 10);
  r.TopInset = F32(in, 14);
  r.BottomInset = F32(in, 18);
  r.BarSides = I16(in, 22);
  r.BarStyle = I16(in, 24);
  r.BarShading = I16(in, 26);
  r.BarColour = I32(in, 28);
  r.ReservedColour = I32(in, 32);
  r.TextColour = I32(in, 36);
  r.BarExtent = I16(in, 40);
  r.NoClip = in[42];
  return r;
}

// ---- Picture information --------------------------------------------------
// OFFSET SIZE CONTENT
//   0     4   flags: 1 stretch width, 2 stretch height, 4 own size, 1+2+8 fit
//   4     2   horizontal alignment
//   6     2   vertical alignment
static_assert(TPictureInfo::kSize == 4 + 2 + 2);

void EncodePictureInfo(const TPictureInfo& r, std::span<std::uint8_t, TPictureInfo::kSize> out) {
  Put32(out, 0, r.Flags);
  PutI16(out, 4, r.HorzAlign);
  PutI16(out, 6, r.VertAlign);
}
TPictureInfo DecodePictureInfo(std::span<const std::uint8_t, TPictureInfo::kSize> in) {
  return {U32(in, 0), I16(in, 4), I16(in, 6)};
}

// ---- Bar-code information -------------------------------------------------
// OFFSET SIZE CONTENT
//   0     4   reserved
//   4     4   Symbology
//   8     4   Flags
//  12     4   NarrowWidth (1/10000 inch)
//  16     4   Ratio (thousandths)
//  20     4   BackColour (-1 none)
//  24     4   BarColour
//  28     4   MinHeight (1/10000 inch)
static_assert(TBarCodeInfo::kSize == 8 * 4);

void EncodeBarCodeInfo(const TBarCodeInfo& r, std::span<std::uint8_t, TBarCodeInfo::kSize> out) {
  const std::int32_t fields[] = {r.Reserved, r.Symbology, r.Flags, r.NarrowWidth,
                                 r.Ratio, r.BackColour, r.BarColour, r.MinHeight};
  for (std::size_t i = 0; i < 8; ++i) PutI32(out, 4 * i, fields[i]);
}
TBarCodeInfo DecodeBarCodeInfo(std::span<const std::uint8_t, TBarCodeInfo::kSize> in) {
  return {I32(in, 0), I32(in, 4), I32(in, 8), I32(in, 12), I32(in, 16), I32(in, 20), I32(in, 24), I32(in, 28)};
}

// ---- Cell record ----------------------------------------------------------
// OFFSET SIZE CONTENT
//   0     2   Mark
//   2     4   f32 LeftIndent (inches)
//   6     4   f32 Width
//  10     4   f32 RowHeight
//  14     4   f32 CellGap
//  18     2   BorderSides
//  20     2   BorderStyle
//  22     2   Shading
//  24    43   content: text format, picture or bar-code information
//  67     4   BackColour
//  71     4   BorderColour
static_assert(TCellRecord::kSize == 24 + kCellContentSize + 4 + 4);
static_assert(TTextFormat::kSize == kCellContentSize && TPictureInfo::kSize <= kCellContentSize &&
              TBarCodeInfo::kSize <= kCellContentSize);

void EncodeCellRecord(const TCellRecord& r, std::span<std::uint8_t, TCellRecord::kSize> out) {
  PutI16(out, 0, r.Mark);
  PutF32(out, 2, r.LeftIndent);
  PutF32(out, 6, r.Width);
  PutF32(out, 10, r.RowHeight);
  PutF32(out, 14, r.CellGap);
  PutI16(out, 18, r.BorderSides);
  PutI16(out, 20, r.BorderStyle);
  PutI16(out, 22, r.Shading);
  std::memcpy(out.data() + 24, r.Content.data(), kCellContentSize);
  PutI32(out, 67, r.BackColour);
  PutI32(out, 71, r.BorderColour);
}
TCellRecord DecodeCellRecord(std::span<const std::uint8_t, TCellRecord::kSize> in) {
  TCellRecord r;
  r.Mark = I16(in, 0);
  r.LeftIndent = F32(in, 2);
  r.Width = F32(in, 6);
  r.RowHeight = F32(in, 10);
  r.CellGap = F32(in, 14);
  r.BorderSides = I16(in, 18);
  r.BorderStyle = I16(in, 20);
  r.Shading = I16(in, 22);
  std::memcpy(r.Content.data(), in.data() + 24, kCellContentSize);
  r.BackColour = I32(in, 67);
  r.BorderColour = I32(in, 71);
  return r;
}

TCellContent TextContent(const TTextFormat& format) {
  TCellContent c{};
  EncodeTextFormat(format, std::span<std::uint8_t, TTextFormat::kSize>(c.data(), TTextFormat::kSize));
  return c;
}
TCellContent PictureContent(const TPictureInfo& info) {
  TCellContent c{};
  EncodePictureInfo(info, std::span<std::uint8_t, TPictureInfo::kSize>(c.data(), TPictureInfo::kSize));
  return c;
}
TCellContent BarCodeContent(const TBarCodeInfo& info) {
  TCellContent c{};
  EncodeBarCodeInfo(info, std::span<std::uint8_t, TBarCodeInfo::kSize>(c.data(), TBarCodeInfo::kSize));
  return c;
}
TTextFormat TextFormatOf(const TCellRecord& cell) {
  return DecodeTextFormat(std::span<const std::uint8_t, TTextFormat::kSize>(cell.Content.data(), TTextFormat::kSize));
}
TPictureInfo PictureInfoOf(const TCellRecord& cell) {
  return DecodePictureInfo(
      std::span<const std::uint8_t, TPictureInfo::kSize>(cell.Content.data(), TPictureInfo::kSize));
}
TBarCodeInfo BarCodeInfoOf(const TCellRecord& cell) {
  return DecodeBarCodeInfo(
      std::span<const std::uint8_t, TBarCodeInfo::kSize>(cell.Content.data(), TBarCodeInfo::kSize));
}

}  // namespace korvane
