#include "components/core/bitmap_utility.h"

#include "components/core/grid/grid_types.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace korvane::components {

namespace {

thread_local std::uint32_t lastError = 0;

constexpr std::size_t kFileHeaderSize = 14;
// Nothing made here is larger than this: a lying size must not ask for gigabytes.
constexpr std::int64_t kLargestBlock = std::int64_t{1} << 30;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool Readable(std::span<const std::uint8_t> src, std::int64_t offset, std::int64_t length) {
  return offset >= 0 && length >= 0 && offset <= static_cast<std::int64_t>(src.size()) &&
         length <= static_cast<std::int64_t>(src.size()) - offset;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kLargestBlock) return std::nullopt;
  in.seekg(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

// The checks every info header passes: 40 bytes, a colour table that fits
// the depth and 16 bits, and rows whose size is computed without wrapping.
bool SaneHeader(const BitmapInfoHeader& h, std::int64_t& rowsSize) {
  if (h.biSize != BitmapInfoHeader::kSize) return false;
  if (h.biBitCount < 16 && h.biClrUsed > 256) return false;
  if (GetDIBPaletteSize(h) > 0xFFFF) return false;
  const std::int64_t perLine = GetDIBBytesPerLine(h);
  if (h.biWidth < 0 || perLine < 0) return false;
  const std::int64_t height = std::abs(static_cast<std::int64_t>(h.biHeight));
  if (perLine != 0 && height > kLargestBlock / perLine) return false;
  rowsSize = perLine * height;
  return rowsSize <= kLargestBlock;
}

}  // namespace

std::uint32_t WBUtilityLastError() { return lastError; }

std::uint32_t GetDIBColors(const BitmapInfoHeader& h) {
  if (h.biClrUsed != 0) return h.biClrUsed;
  switch (h.biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

std::uint32_t GetDIBPaletteSize(const BitmapInfoHeader& h) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{GetDIBColors(h)} * 4, 0xFFFFFFFFu));
}

std::int64_t GetDIBBytesPerLine(const BitmapInfoHeader& h) {
  return (static_cast<std::int64_t>(h.biWidth) * h.biPlanes * h.biBitCount + 31) / 32 * 4;
}

std::size_t GetDIBBits(const BitmapInfoHeader& h) {
  return h.biSize + static_cast<std::uint16_t>(GetDIBPaletteSize(h));
}

std::optional<DibBitmap> GetDIB(std::span<const std::uint8_t> bmp) {
  if (!Readable(bmp, 0, kFileHeaderSize)) return std::nullopt;
  if (bmp[0] != 'B' || bmp[1] != 'M' || U16(&bmp[6]) != 0 || U16(&bmp[8]) != 0) return std::nullopt;
  BitmapInfoHeader h;
  if (!Readable(bmp, kFileHeaderSize, BitmapInfoHeader::kSize) ||
      !DecodeBitmapInfoHeader(bmp.subspan(kFileHeaderSize), h))
    return std::nullopt;
  std::int64_t rowsSize = 0;
  if (!SaneHeader(h, rowsSize)) return std::nullopt;
  const std::int64_t paletteSize = GetDIBPaletteSize(h);
  const std::int64_t tableAt = kFileHeaderSize + BitmapInfoHeader::kSize;
  if (!Readable(bmp, tableAt, paletteSize)) return std::nullopt;
  const std::uint32_t offBits = U32(&bmp[10]);
  const std::int64_t bitsAt = offBits != 0 ? offBits : tableAt + paletteSize;
  if (!Readable(bmp, bitsAt, rowsSize)) return std::nullopt;
  DibBitmap dib(static_cast<std::size_t>(rowsSize + paletteSize + 44), 0);
  std::copy_n(bmp.begin() + kFileHeaderSize, BitmapInfoHeader::kSize, dib.begin());
  std::copy_n(bmp.begin() + tableAt, paletteSize, dib.begin() + BitmapInfoHeader::kSize);
  std::copy_n(bmp.begin() + bitsAt, rowsSize, dib.begin() + static_cast<std::ptrdiff_t>(GetDIBBits(h)));
  return dib;
}

std::optional<DibBitmap> GetDIBFromFile(const std::string& fileName) {
  auto bytes = ReadWholeFile(fileName);
  if (!bytes) return std::nullopt;
  return GetDIB(*bytes);
}

bool SplitDIB(const DibBitmap& dib, DibParts& parts) {
  std::span<const std::uint8_t> bytes(dib);
  if (!DecodeBitmapInfoHeader(bytes, parts.header)) return false;
  std::int64_t rowsSize = 0;
  if (!SaneHeader(parts.header, rowsSize)) return false;
  const std::int64_t paletteSize = GetDIBPaletteSize(parts.header);
  const std::int64_t bitsAt = static_cast<std::int64_t>(GetDIBBits(parts.header));
  if (!Readable(bytes, BitmapInfoHeader::kSize, paletteSize) || !Readable(bytes, bitsAt, rowsSize)) return false;
  parts.colors = bytes.subspan(BitmapInfoHeader::kSize, static_cast<std::size_t>(paletteSize));
  parts.rows = bytes.subspan(static_cast<std::size_t>(bitsAt), static_cast<std::size_t>(rowsSize));
  return true;
}

namespace {
// The system's default 16 colours, as RGB.
constexpr std::uint8_t kDefault16[16][3] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

void PushQuad(std::vector<std::uint8_t>& t, int r, int g, int b) {
  t.insert(t.end(), {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r), 0});
}

// A halftone palette: the 16 system colours, then a 6 x 6 x 6 cube, then greys.
std::vector<std::uint8_t> Halftone256() {
  std::vector<std::uint8_t> t;
  for (auto& c : kDefault16) PushQuad(t, c[0], c[1], c[2]);
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) PushQuad(t, r * 51, g * 51, b * 51);
  for (int i = 0; t.size() < 256 * 4; ++i) PushQuad(t, i * 6, i * 6, i * 6);
  return t;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> ConvertDIBColorTable(const DibParts& source, int bitCount) {
  std::vector<std::uint8_t> table;
  switch (bitCount) {
    case 1:
      PushQuad(table, 0, 0, 0);
      PushQuad(table, 255, 255, 255);
      return table;
    case 4:
      if (source.header.biBitCount == 4) return std::vector<std::uint8_t>(source.colors.begin(), source.colors.end());
      for (auto& c : kDefault16) PushQuad(table, c[0], c[1], c[2]);
      return table;
    case 8:
      if (source.header.biBitCount == 8) return std::vector<std::uint8_t>(source.colors.begin(), source.colors.end());
      return Halftone256();
    case 16:
    case 24:
    case 32:
      return table;
    default:
      return std::nullopt;
  }
}

// ---- icons ------------------------------------------------------------------

std::uint32_t IconResource::Count() const { return Block.size() >= 4 ? U32(Block.data()) : 0; }

IconEntry IconResource::Entry(std::uint32_t index) const {
  const std::uint8_t* p = Block.data() + 4 + 28 * static_cast<std::size_t>(index);
  return {U32(p), U32(p + 4), U32(p + 8), U32(p + 12), U32(p + 16), U32(p + 20), U32(p + 24)};
}

std::optional<IconResource> GetIconResource(std::span<const std::uint8_t> ico) {
  auto invalid = [] {
    lastError = ERROR_INVALID_DATA;
    return std::nullopt;
  };
  if (!Readable(ico, 0, 6) || U16(&ico[0]) != 0 || U16(&ico[2]) != 1 || U16(&ico[4]) == 0) return invalid();
  const std::uint32_t count = U16(&ico[4]);
  if (!Readable(ico, 6, std::int64_t{count} * 16)) return invalid();
  IconResource res;
  res.Block.assign(4 + 28 * static_cast<std::size_t>(count), 0);
  PutU32(res.Block.data(), count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = &ico[6 + 16 * static_cast<std::size_t>(i)];
    const std::uint32_t byteSize = U32(entry + 8);
    const std::uint32_t offset = U32(entry + 12);
    if (!Readable(ico, offset, byteSize)) return invalid();
    BitmapInfoHeader h;
    if (byteSize < BitmapInfoHeader::kSize || !DecodeBitmapInfoHeader(ico.subspan(offset, byteSize), h))
      return invalid();
    h.biHeight /= 2;  // the colour rows only; the mask rows follow them
    std::int64_t rowsSize = 0;
    if (!SaneHeader(h, rowsSize)) return invalid();
    const std::int64_t xorAt = BitmapInfoHeader::kSize + std::int64_t{GetDIBPaletteSize(h)};
    BitmapInfoHeader mask = h;
    mask.biBitCount = 1;
    mask.biPlanes = 1;
    const std::int64_t maskSize = GetDIBBytesPerLine(mask) * std::abs(std::int64_t{h.biHeight});
    if (xorAt + rowsSize + maskSize > byteSize) return invalid();
    if (res.Block.size() + byteSize > static_cast<std::uint64_t>(kLargestBlock)) return invalid();
    const std::uint32_t headerOffset = static_cast<std::uint32_t>(res.Block.size());
    res.Block.insert(res.Block.end(), ico.begin() + offset, ico.begin() + offset + byteSize);
    std::uint8_t* copied = res.Block.data() + headerOffset;
    PutU32(copied + 8, static_cast<std::uint32_t>(h.biHeight));
    std::uint8_t* e = res.Block.data() + 4 + 28 * static_cast<std::size_t>(i);
    const std::uint32_t xorOffset = headerOffset + static_cast<std::uint32_t>(xorAt);
    const std::uint32_t values[7] = {static_cast<std::uint32_t>(h.biWidth), static_cast<std::uint32_t>(h.biHeight),
                                     std::uint32_t{h.biPlanes} * h.biBitCount, byteSize, headerOffset, xorOffset,
                                     xorOffset + static_cast<std::uint32_t>(rowsSize)};
    for (int k = 0; k < 7; ++k) PutU32(e + 4 * k, values[k]);
  }
  lastError = 0;
  return res;
}

std::optional<IconResource> GetIconResourceFromFile(const std::string& fileName) {
  auto bytes = ReadWholeFile(fileName);
  if (!bytes) {
    lastError = ERROR_INVALID_DATA;
    return std::nullopt;
  }
  return GetIconResource(*bytes);
}

namespace {
int DepthWeight(std::uint32_t bits) {
  switch (bits) {
    case 1: return 100;
    case 4: return 200;
    case 8: return 269;
    case 16: return 280;
    case 24: return 290;
    case 32: return 299;
    default: return 0;
  }
}
}  // namespace

int ChooseIconImage(const IconResource& res, int width, int height, int bitCount) {
  const std::int64_t diagonal = std::int64_t{width} * width + std::int64_t{height} * height;
  const std::int64_t aspect = MulDiv(height, 10000, width);  // a zero width gives -1, never a division
  int best = -1;
  std::int64_t b1 = std::numeric_limits<int>::max(), b2 = b1, b3 = b1;
  for (std::uint32_t i = 0; i < res.Count(); ++i) {
    const IconEntry e = res.Entry(i);
    const std::int64_t w = static_cast<std::int32_t>(e.Width), h = static_cast<std::int32_t>(e.Height);
    const std::int64_t d1 = std::llabs(w * w + h * h - diagonal);
    const std::int64_t d2 = std::llabs(MulDiv(static_cast<int>(h), 10000, static_cast<int>(w)) - aspect);
    const std::int64_t d3 = std::abs(DepthWeight(e.BitsPerPixel) - DepthWeight(static_cast<std::uint32_t>(bitCount)));
    if (d1 == 0 && d2 == 0 && d3 == 0) return static_cast<int>(i);
    if (d1 <= b1 && d2 <= b2 && d3 <= b3) {
      best = static_cast<int>(i);
      b1 = d1;
      b2 = d2;
      b3 = d3;
    }
  }
  return best;
}

bool EnumIconResource(const IconResource& res, bool (*callback)(int, int, int, void*), void* data) {
  for (std::uint32_t i = 0; i < res.Count(); ++i) {
    const IconEntry e = res.Entry(i);
    if (!callback(static_cast<int>(e.Width), static_cast<int>(e.Height), static_cast<int>(e.BitsPerPixel), data))
      return false;
  }
  return true;
}

// ---- quantizer --------------------------------------------------------------

CColorQuantizer::CColorQuantizer(int maxColors, int colorBits) : maxColors_(maxColors), colorBits_(colorBits) {}

CColorQuantizer::~CColorQuantizer() {
  if (tree_) DestroyTree(tree_);
}

bool CColorQuantizer::AddDIB(const DibBitmap&) { return true; }

TCOLORTREENODE* CColorQuantizer::CreateNode(int level, int colorBits, int& leafCount, ReducibleLists& reducible) {
  auto* node = new TCOLORTREENODE;
  if (level == colorBits) {
    node->bIsLeaf = true;
    ++leafCount;
  } else if (level >= 0 && level < static_cast<int>(reducible.size())) {
    node->pNext = reducible[level];
    reducible[level] = node;
  }
  return node;
}

void CColorQuantizer::ReduceTree(int colorBits, int& leafCount, ReducibleLists& reducible) {
  int level = std::min(colorBits - 1, static_cast<int>(reducible.size()) - 1);
  while (level > 0 && reducible[level] == nullptr) --level;
  if (level < 0) return;
  TCOLORTREENODE* node = reducible[level];
  if (!node) return;
  reducible[level] = node->pNext;
  std::uint32_t red = 0, green = 0, blue = 0;
  int children = 0;
  for (auto*& child : node->pChild) {
    if (!child) continue;
    red += child->nRedSum;
    green += child->nGreenSum;
    blue += child->nBlueSum;
    node->nPixelCount += child->nPixelCount;
    DestroyTree(child);
    ++children;
  }
  node->nRedSum = red;
  node->nGreenSum = green;
  node->nBlueSum = blue;
  node->bIsLeaf = true;
  leafCount -= children - 1;
}

void CColorQuantizer::DestroyTree(TCOLORTREENODE*& node) {
  if (!node) return;
  for (auto*& child : node->pChild) DestroyTree(child);
  delete node;
  node = nullptr;
}

}  // namespace korvane::components
