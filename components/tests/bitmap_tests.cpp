// Bitmaps and icon files from bytes that may lie: each count, size and
// offset wrong in turn gives nothing (the sanitizers watch the copies).
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "components/controls/bitmap_images.h"
#include "components/core/bitmap_utility.h"

namespace korvane::components {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A bottom-up 8-bit 10 x 10 .bmp: grey table (entry i = i, i, i), row y filled with y.
Bytes Bmp8(std::uint32_t bitsOffset = 14 + 40 + 1024, std::size_t gap = 0) {
  Bytes b(14 + 40 + 1024 + gap + 120, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, bitsOffset);
  Put32(b, 14, 40);
  Put32(b, 18, 10);
  Put32(b, 22, 10);
  Put16(b, 26, 1);
  Put16(b, 28, 8);
  for (int i = 0; i < 256; ++i) b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = static_cast<std::uint8_t>(i);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) b[54 + 1024 + gap + 12 * y + x] = static_cast<std::uint8_t>(y + 1);
  return b;
}

TEST(Bitmaps, AnEightBitFileBecomesHeaderTableAndRows) {
  const Bytes file = Bmp8();
  auto dib = GetDIB(file);
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->size(), 40u + 1024 + 120 + 4);
  EXPECT_EQ(0, std::memcmp(dib->data() + 40, file.data() + 54, 1024));
  EXPECT_EQ((*dib)[40 + 1024], 1);   // the first row
  EXPECT_EQ((*dib)[40 + 1024 + 12 * 9], 10);  // the last
  // Rows follow the table when the offset is 0, and wherever it points otherwise.
  for (auto [offset, gap] : {std::pair<std::uint32_t, std::size_t>{0, 0}, {14 + 40 + 1024 + 8, 8}}) {
    auto other = GetDIB(Bmp8(offset, gap));
    ASSERT_TRUE(other);
    EXPECT_EQ(*other, *dib);
  }
  const QImage image = GetDIBImage(*dib);
  ASSERT_EQ(image.size(), QSize(10, 10));
  EXPECT_EQ(image.pixel(0, 0), qRgb(10, 10, 10));  // bottom-up: the last row is on top
}

TEST(Bitmaps, LyingFilesGiveNothing) {
  struct Case {
    const char* name;
    std::function<void(Bytes&)> lie;
  };
  const Case cases[] = {
      {"short", [](Bytes& b) { b.resize(20); }},
      {"signature", [](Bytes& b) { b[0] = 'X'; }},
      {"reserved word", [](Bytes& b) { b[7] = 1; }},
      {"V4 header", [](Bytes& b) { Put32(b, 14, 108); }},
      {"V5 header", [](Bytes& b) { Put32(b, 14, 124); }},
      {"colours used beyond 256", [](Bytes& b) { Put32(b, 46, 257); }},
      {"table beyond the file", [](Bytes& b) { b.resize(54 + 500); }},
      {"palette size beyond 16 bits", [](Bytes& b) { Put16(b, 28, 24); Put32(b, 46, 0x4001); }},
      {"most negative height", [](Bytes& b) { Put32(b, 22, 0x80000000u); }},
      {"height beyond the rows", [](Bytes& b) { Put32(b, 22, 11); }},
      {"width times height wraps", [](Bytes& b) { Put32(b, 18, 0x7FFFFFFF); Put32(b, 22, 0x7FFFFFFF); }},
      {"negative width", [](Bytes& b) { Put32(b, 18, 0xFFFFFFF0u); }},
      {"bits offset beyond the file", [](Bytes& b) { Put32(b, 10, 0xFFFFFFF0u); }},
      {"rows run past the end", [](Bytes& b) { Put32(b, 10, 14 + 40 + 1024 + 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = Bmp8();
    c.lie(file);
    EXPECT_FALSE(GetDIB(file));
    EXPECT_TRUE(GetDIBImage(std::span<const std::uint8_t>(file)).isNull());
  }
}

// An icon file of square images: each a 40-byte header (height doubled), its
// table, its colour rows and its mask rows.
Bytes Icon(std::initializer_list<std::pair<int, int>> images) {
  Bytes b(6 + 16 * images.size(), 0);
  Put16(b, 2, 1);
  Put16(b, 4, static_cast<std::uint32_t>(images.size()));
  std::size_t i = 0;
  for (auto [size, bits] : images) {
    BitmapInfoHeader h;
    h.biWidth = size;
    h.biHeight = 2 * size;
    h.biBitCount = static_cast<std::uint16_t>(bits);
    const std::size_t table = bits <= 8 ? (std::size_t{1} << bits) * 4 : 0;
    const std::size_t colour = static_cast<std::size_t>((size * bits + 31) / 32 * 4 * size);
    const std::size_t mask = static_cast<std::size_t>((size + 31) / 32 * 4 * size);
    const std::size_t at = b.size();
    b.resize(at + 40 + table + colour + mask, 0);
    EncodeBitmapInfoHeader(h, std::span<std::uint8_t, 40>(b.data() + at, 40));
    Put32(b, 6 + 16 * i + 8, static_cast<std::uint32_t>(40 + table + colour + mask));
    Put32(b, 6 + 16 * i + 12, static_cast<std::uint32_t>(at));
    ++i;
  }
  return b;
}

TEST(Icons, TheImageChoiceTakesAnExactImageAtOnceAndTiesGoToTheLater) {
  auto res = GetIconResource(Icon({{32, 4}, {32, 8}, {32, 8}}));
  ASSERT_TRUE(res);
  ASSERT_EQ(res->Count(), 3u);
  const IconEntry e = res->Entry(1);
  EXPECT_EQ(e.Width, 32u);
  EXPECT_EQ(e.Height, 32u);
  EXPECT_EQ(e.BitsPerPixel, 8u);
  EXPECT_EQ(e.AndOffset - e.XorOffset, 32u * 32);
  EXPECT_EQ(ChooseIconImage(*res, 32, 32, 8), 1);
  EXPECT_EQ(ChooseIconImage(*res, 24, 24, 8), 2);
  EXPECT_EQ(ChooseIconImage(*res, 0, 16, 8), 2);  // no division by a zero width
  auto mixed = GetIconResource(Icon({{16, 4}, {32, 8}}));
  ASSERT_TRUE(mixed);
  EXPECT_EQ(ChooseIconImage(*mixed, 16, 16, 4), 0);
  QImage colour, mask;
  ASSERT_TRUE(GetIconResourceBitmaps(*mixed, 32, 32, 8, colour, mask));
  EXPECT_EQ(colour.size(), QSize(32, 32));
  EXPECT_FALSE(GetIconResourceIcon(*mixed, 16, 16, 4).isNull());
}

TEST(Icons, LyingIconFilesGiveNothingWithInvalidData) {
  struct Case {
    const char* name;
    std::function<void(Bytes&)> lie;
  };
  const Case cases[] = {
      {"reserved", [](Bytes& b) { b[0] = 1; }},
      {"type", [](Bytes& b) { Put16(b, 2, 2); }},
      {"count 0", [](Bytes& b) { Put16(b, 4, 0); }},
      {"count beyond the directory", [](Bytes& b) { Put16(b, 4, 4000); }},
      {"offset beyond the file", [](Bytes& b) { Put32(b, 6 + 12, 0xFFFFFFF0u); }},
      {"size beyond the file", [](Bytes& b) { Put32(b, 6 + 8, 0x7FFFFFFF); }},
      {"image smaller than its header", [](Bytes& b) { Put32(b, 6 + 8, 20); }},
      {"image smaller than its rows", [](Bytes& b) { Put32(b, 6 + 8, 40 + 64 + 10); }},
      {"colours used beyond 256", [](Bytes& b) { Put32(b, 22 + 32, 1000); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = Icon({{16, 4}});
    ASSERT_TRUE(GetIconResource(file));
    EXPECT_EQ(WBUtilityLastError(), 0u);
    c.lie(file);
    EXPECT_FALSE(GetIconResource(file));
    EXPECT_EQ(WBUtilityLastError(), ERROR_INVALID_DATA);
  }
}

TEST(Bitmaps, ConversionKeepsTheColoursAndRefusesOddDepths) {
  auto dib = GetDIB(Bmp8());
  ASSERT_TRUE(dib);
  EXPECT_FALSE(ConvertDIB(*dib, 10, 10, 2, 0));
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    auto converted = ConvertDIB(*dib, 20, 20, bits, CONVERTDIB_STRETCH);
    ASSERT_TRUE(converted);
    const QImage image = GetDIBImage(*converted);
    ASSERT_EQ(image.size(), QSize(20, 20));
    if (bits >= 8) {
      EXPECT_NEAR(qRed(image.pixel(0, 0)), 10, 8);  // the top row's grey, stretched
      EXPECT_NEAR(qRed(image.pixel(0, 19)), 1, 8);
    }
  }
  auto same = ConvertDIB(*dib, 10, 10, 8, 0);
  ASSERT_TRUE(same);
  EXPECT_EQ(0, std::memcmp(same->data() + 40, dib->data() + 40, 1024));  // an 8-bit source keeps its table
}

TEST(Quantizer, NodesAreCreatedReducedAndFreed) {
  CColorQuantizer::ReducibleLists reducible{};
  int leaves = 0;
  TCOLORTREENODE* root = CColorQuantizer::CreateNode(0, 2, leaves, reducible);
  TCOLORTREENODE* inner = CColorQuantizer::CreateNode(1, 2, leaves, reducible);
  root->pChild[0] = inner;
  for (int i = 0; i < 3; ++i) {
    inner->pChild[i] = CColorQuantizer::CreateNode(2, 2, leaves, reducible);
    inner->pChild[i]->nPixelCount = 1;
    inner->pChild[i]->nRedSum = 10u * (i + 1);
  }
  EXPECT_EQ(leaves, 3);
  EXPECT_EQ(reducible[1], inner);
  EXPECT_EQ(reducible[0], root);
  CColorQuantizer::ReduceTree(2, leaves, reducible);
  EXPECT_EQ(leaves, 1);
  EXPECT_TRUE(inner->bIsLeaf);
  EXPECT_EQ(inner->nPixelCount, 3u);
  EXPECT_EQ(inner->nRedSum, 60u);
  EXPECT_EQ(inner->pChild[0], nullptr);
  EXPECT_EQ(reducible[1], nullptr);
  CColorQuantizer::DestroyTree(root);
  EXPECT_EQ(root, nullptr);
  CColorQuantizer q(256, 8);
  EXPECT_TRUE(q.AddDIB(Bytes{}));
  EXPECT_EQ(q.Tree(), nullptr);
}

}  // namespace
}  // namespace korvane::components
