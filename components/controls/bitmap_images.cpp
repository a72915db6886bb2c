#include "components/controls/bitmap_images.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <cstdlib>

namespace korvane::components {

namespace {

QRgb QuadAt(std::span<const std::uint8_t> colors, std::size_t index) {
  if (index * 4 + 3 >= colors.size()) return qRgb(0, 0, 0);
  return qRgb(colors[index * 4 + 2], colors[index * 4 + 1], colors[index * 4]);
}

// Rows of a checked DIB to an image; only uncompressed layouts.
QImage Decode(const DibParts& parts) {
  const BitmapInfoHeader& h = parts.header;
  if (h.biCompression != BI_RGB) return {};
  const int width = h.biWidth;
  const int height = std::abs(h.biHeight);
  const int bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return {};
  const std::size_t perLine = static_cast<std::size_t>(GetDIBBytesPerLine(h));
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < height; ++y) {
    const int sourceRow = h.biHeight > 0 ? height - 1 - y : y;
    const std::uint8_t* row = parts.rows.data() + perLine * static_cast<std::size_t>(sourceRow);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      switch (bits) {
        case 1: out[x] = QuadAt(parts.colors, (row[x / 8] >> (7 - x % 8)) & 1); break;
        case 4: out[x] = QuadAt(parts.colors, (row[x / 2] >> (x % 2 ? 0 : 4)) & 15); break;
        case 8: out[x] = QuadAt(parts.colors, row[x]); break;
        case 16: {
          const int v = row[2 * x] | row[2 * x + 1] << 8;
          out[x] = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
          break;
        }
        case 24: out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        default: out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]); break;
      }
    }
  }
  return image;
}

int NearestIndex(QRgb c, const std::vector<std::uint8_t>& table) {
  int best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < table.size() / 4; ++i) {
    const long dr = qRed(c) - table[i * 4 + 2], dg = qGreen(c) - table[i * 4 + 1], db = qBlue(c) - table[i * 4];
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
      if (d == 0) break;
    }
  }
  return best;
}

}  // namespace

QImage GetDIBImage(const DibBitmap& dib) {
  DibParts parts;
  if (!SplitDIB(dib, parts)) return {};
  return Decode(parts);
}

QImage GetDIBImage(std::span<const std::uint8_t> bmp) {
  auto dib = GetDIB(bmp);
  return dib ? GetDIBImage(*dib) : QImage();
}

std::optional<DibBitmap> ConvertDIB(const DibBitmap& dib, int width, int height, int bitCount, unsigned flags) {
  DibParts source;
  if (!SplitDIB(dib, source) || width < 0) return std::nullopt;
  auto table = ConvertDIBColorTable(source, bitCount);
  if (!table) return std::nullopt;
  const QImage picture = Decode(source);
  if (picture.isNull()) return std::nullopt;
  const int rows = std::abs(height);
  QImage target(width, rows, QImage::Format_RGB32);
  target.fill(Qt::black);
  {
    QPainter p(&target);
    if (flags & CONVERTDIB_STRETCH && picture.size() != target.size())
      p.drawImage(target.rect(), picture);
    else
      p.drawImage(QPoint(0, 0), picture);
  }
  // The header area holds room for 256 colours whatever the depth.
  constexpr std::size_t kHeaderArea = 1068;
  BitmapInfoHeader h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<std::uint16_t>(bitCount);
  h.biClrUsed = 0;
  const std::int64_t perLine = GetDIBBytesPerLine(h);
  DibBitmap out(kHeaderArea + static_cast<std::size_t>(perLine * rows), 0);
  EncodeBitmapInfoHeader(h, std::span<std::uint8_t, BitmapInfoHeader::kSize>(out.data(), BitmapInfoHeader::kSize));
  std::copy(table->begin(), table->end(), out.begin() + BitmapInfoHeader::kSize);
  std::uint8_t* bitsAt = out.data() + GetDIBBits(h);
  for (int y = 0; y < rows; ++y) {
    const int targetRow = height > 0 ? rows - 1 - y : y;
    std::uint8_t* row = bitsAt + perLine * targetRow;
    const auto* in = reinterpret_cast<const QRgb*>(target.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const QRgb c = in[x];
      switch (bitCount) {
        case 1: row[x / 8] |= static_cast<std::uint8_t>(NearestIndex(c, *table) << (7 - x % 8)); break;
        case 4: row[x / 2] |= static_cast<std::uint8_t>(NearestIndex(c, *table) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = static_cast<std::uint8_t>(NearestIndex(c, *table)); break;
        case 16: {
          const int v = (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3);
          row[2 * x] = static_cast<std::uint8_t>(v);
          row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        }
        case 24:
          row[3 * x] = static_cast<std::uint8_t>(qBlue(c));
          row[3 * x + 1] = static_cast<std::uint8_t>(qGreen(c));
          row[3 * x + 2] = static_cast<std::uint8_t>(qRed(c));
          break;
        default:
          row[4 * x] = static_cast<std::uint8_t>(qBlue(c));
          row[4 * x + 1] = static_cast<std::uint8_t>(qGreen(c));
          row[4 * x + 2] = static_cast<std::uint8_t>(qRed(c));
          break;
      }
    }
  }
  return out;
}

bool GetIconResourceBitmaps(const IconResource& res, int width, int height, int bitCount, QImage& color,
                            QImage& mask) {
  color = QImage();
  mask = QImage();
  const int index = ChooseIconImage(res, width, height, bitCount);
  if (index < 0) return false;
  const IconEntry e = res.Entry(static_cast<std::uint32_t>(index));
  // The colour image is the copied header (height already halved) with its table and rows.
  DibBitmap image(res.Block.begin() + e.HeaderOffset, res.Block.begin() + e.HeaderOffset + e.ByteSize);
  const QImage colors = GetDIBImage(image);
  BitmapInfoHeader h;
  if (colors.isNull() || !DecodeBitmapInfoHeader(image, h)) return false;
  // The mask: the same size at one bit, black and white.
  BitmapInfoHeader m = h;
  m.biBitCount = 1;
  m.biPlanes = 1;
  m.biClrUsed = 2;
  DibBitmap maskDib(BitmapInfoHeader::kSize + 8, 0);
  EncodeBitmapInfoHeader(m, std::span<std::uint8_t, BitmapInfoHeader::kSize>(maskDib.data(), BitmapInfoHeader::kSize));
  maskDib[BitmapInfoHeader::kSize + 4] = maskDib[BitmapInfoHeader::kSize + 5] = maskDib[BitmapInfoHeader::kSize + 6] = 255;
  const std::size_t maskBytes = static_cast<std::size_t>(GetDIBBytesPerLine(m)) * static_cast<std::size_t>(std::abs(m.biHeight));
  const std::size_t andAt = e.AndOffset;
  if (andAt + maskBytes > res.Block.size()) return false;
  maskDib.insert(maskDib.end(), res.Block.begin() + static_cast<std::ptrdiff_t>(andAt),
                 res.Block.begin() + static_cast<std::ptrdiff_t>(andAt + maskBytes));
  const QImage maskImage = GetDIBImage(maskDib);
  if (maskImage.isNull()) return false;
  color = colors.scaled(width, height);
  mask = maskImage.scaled(width, height).convertToFormat(QImage::Format_Mono);
  return true;
}

QIcon GetIconResourceIcon(const IconResource& res, int width, int height, int bitCount) {
  QImage color, mask;
  if (!GetIconResourceBitmaps(res, width, height, bitCount, color, mask)) return {};
  QImage icon = color.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x)
      if (qGray(mask.pixel(x, y)) > 127) icon.setPixel(x, y, qRgba(0, 0, 0, 0));  // mask set: transparent
  return QIcon(QPixmap::fromImage(icon));
}

}  // namespace korvane::components
