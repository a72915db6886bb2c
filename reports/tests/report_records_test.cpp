#include "reports/report_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

template <std::size_t N>
std::vector<std::uint8_t> Hex(const char* hex) {
  std::vector<std::uint8_t> out;
  for (const char* p = hex; p[0] && p[1]; p += 2) {
    if (*p == ' ') {
      --p;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
  }
  EXPECT_EQ(out.size(), N);
  return out;
}

template <typename R, std::size_t N = R::kSize, typename Enc, typename Dec>
void RoundTrip(const R& record, const char* hex, Enc encode, Dec decode) {
  const auto expected = Hex<N>(hex);
  std::vector<std::uint8_t> bytes(N);
  encode(record, std::span<std::uint8_t, N>(bytes.data(), N));
  EXPECT_EQ(bytes, expected);
  std::vector<std::uint8_t> again(N);
  encode(decode(std::span<const std::uint8_t, N>(expected.data(), N)), std::span<std::uint8_t, N>(again.data(), N));
  EXPECT_EQ(again, expected);
}

// Each record with distinct values in every field, against its bytes worked out by hand.
TEST(ReportRecords, EveryRecordEncodesAndDecodesFieldByField) {
  RoundTrip(TReportEntry{0x40000007, 3}, "07000040 03000000", EncodeEntry, DecodeEntry);
  RoundTrip(TFontRecord{1, 2, -3, 0x01020304}, "0100 0200 fdff 04030201", EncodeFontRecord, DecodeFontRecord);
  RoundTrip(TLayoutRecord{0.5f, 1.0f, 2.0f, -1.0f, 0x30000001},
            "0000003f 0000803f 00000040 000080bf 01000030", EncodeLayout, DecodeLayout);
  TTextFormat f;
  f.FontIndex = 1;
  f.PointSize = 12;
  f.Style = 0x81;
  f.HorzAlign = 2;
  f.VertAlign = 1;
  f.Extra = 1.0f;
  f.TopInset = 0.5f;
  f.BottomInset = 2.0f;
  f.BarSides = 3;
  f.BarStyle = 4;
  f.BarShading = 20;
  f.BarColour = 0x0000FF;
  f.ReservedColour = 0x112233;
  f.TextColour = 0xFF0000;
  f.BarExtent = -30;
  f.NoClip = 1;
  RoundTrip(f,
            "0100 0c00 8100 0200 0100 0000803f 0000003f 00000040 0300 0400 1400 ff000000 33221100 0000ff00 e2ff 01",
            EncodeTextFormat, DecodeTextFormat);
  RoundTrip(TPictureInfo{0xB, 1, 2}, "0b000000 0100 0200", EncodePictureInfo, DecodePictureInfo);
  RoundTrip(TBarCodeInfo{0, 8, 0x100000, 130, 2000, -1, 0x00FF00, 5000},
            "00000000 08000000 00001000 82000000 d0070000 ffffffff 00ff0000 88130000", EncodeBarCodeInfo,
            DecodeBarCodeInfo);
  TCellRecord c;
  c.Mark = 0x1001;
  c.LeftIndent = 0.5f;
  c.Width = -30.0f;
  c.RowHeight = 0.25f;
  c.CellGap = 1.0f;
  c.BorderSides = 15;
  c.BorderStyle = 0x20;
  c.Shading = 10;
  c.Content = PictureContent({4, 1, 2});
  c.BackColour = 0xFFFFFF;
  c.BorderColour = 0x123456;
  RoundTrip(c,
            "0110 0000003f 0000f0c1 0000803e 0000803f 0f00 2000 0a00"
            " 04000000 0100 0200 "
            "0000000000000000000000000000000000000000000000000000000000000000000000"
            " ffffff00 56341200",
            EncodeCellRecord, DecodeCellRecord);
  EXPECT_EQ(PictureInfoOf(c).VertAlign, 2);
}

}  // namespace
}  // namespace korvane
