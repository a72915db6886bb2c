#include "foundation/imaging/image_codec.h"

#include <magick/api.h>

#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "foundation/text/text.h"

namespace korvane {

namespace {

// ---- Bitmap info header --------------------------------------------------
// OFFSET SIZE CONTENT (little-endian)
//   0     4   biSize            header size, 40
//   4     4   biWidth           pixels, > 0
//   8     4   biHeight          pixels; negative for top-down rows
//  12     2   biPlanes          1
//  14     2   biBitCount        1, 4, 8, 16, 24 or 32
//  16     4   biCompression     0 uncompressed, 3 bit-field masks follow
//  20     4   biSizeImage       bytes of pixel rows; 0 means computed
//  24     4   biXPelsPerMeter
//  28     4   biYPelsPerMeter
//  32     4   biClrUsed         colour table entries; 0 means 2^biBitCount
//  36     4   biClrImportant
constexpr std::size_t kOffClrImportant = 36;
static_assert(kOffClrImportant + 4 == BitmapInfoHeader::kSize, "the header is 40 bytes");
constexpr std::uint32_t kMaskBytes = 12;  // three 32-bit masks after the header
constexpr std::uint32_t kRgbQuadBytes = 4;

std::uint16_t Get16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
void Put16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// ---- Layout of a bitmap --------------------------------------------------

struct DibLayout {
  BitmapInfoHeader header;
  std::uint32_t headerSize = 0;  // header, colour table or masks
  std::uint32_t imageSize = 0;   // as the header tells it
  std::uint64_t stride = 0;      // bytes per row, padded to 4
  std::uint32_t width = 0;
  std::uint32_t rows = 0;
};

bool SupportedBitCount(std::uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool LayOut(const DibBitmap& bitmap, DibLayout& layout) {
  BitmapInfoHeader& h = layout.header;
  if (!DecodeBitmapInfoHeader(bitmap, h)) return false;
  if (h.biSize != BitmapInfoHeader::kSize || !SupportedBitCount(h.biBitCount)) return false;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<std::int32_t>::min()) return false;

  std::uint64_t headerSize = BitmapInfoHeader::kSize;
  if (h.biBitCount <= 8) {
    const std::uint32_t fullTable = 1u << h.biBitCount;
    if (h.biClrUsed > fullTable) return false;
    headerSize += kRgbQuadBytes * std::uint64_t{h.biClrUsed != 0 ? h.biClrUsed : fullTable};
  } else if ((h.biCompression & 3) != 0) {
    headerSize += kMaskBytes;
  }
  layout.width = static_cast<std::uint32_t>(h.biWidth);
  layout.rows = static_cast<std::uint32_t>(h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight);
  layout.stride = ((std::uint64_t{layout.width} * h.biBitCount + 31) & ~std::uint64_t{31}) / 8;
  const std::uint64_t imageSize = h.biSizeImage != 0 ? h.biSizeImage : layout.stride * layout.rows;
  if (imageSize > std::numeric_limits<std::uint32_t>::max()) return false;
  if (headerSize + imageSize > bitmap.size()) return false;
  layout.headerSize = static_cast<std::uint32_t>(headerSize);
  layout.imageSize = static_cast<std::uint32_t>(imageSize);
  return true;
}

// ---- Pixels of a bitmap as top-down BGR bytes ------------------------------

struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;  // largest value the masked bits hold
};

Channel MakeChannel(std::uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (mask == 0) return c;
  c.shift = std::countr_zero(mask);
  c.max = mask >> c.shift;
  return c;
}

std::uint8_t Scale(std::uint32_t pixel, const Channel& c) {
  if (c.max == 0) return 0;
  const std::uint64_t value = (pixel & c.mask) >> c.shift;
  return static_cast<std::uint8_t>((value * 255 + c.max / 2) / c.max);
}

// Converts the pixel rows to packed top-down BGR; false for a layout this codec
// cannot read (run-length or other compression, colour index beyond the table,
// rows beyond the bitmap).
bool ToTopDownBgr(const DibBitmap& bitmap, const DibLayout& layout, std::vector<std::uint8_t>& bgr) {
  const BitmapInfoHeader& h = layout.header;
  const bool bitFields = h.biCompression == BI_BITFIELDS && (h.biBitCount == 16 || h.biBitCount == 32);
  if (h.biCompression != BI_RGB && !bitFields) return false;
  const std::uint64_t pixelBytes = layout.stride * layout.rows;
  if (pixelBytes > layout.imageSize || layout.headerSize + pixelBytes > bitmap.size()) return false;

  const std::span<const std::uint8_t> all(bitmap);
  const std::span<const std::uint8_t> table = all.subspan(BitmapInfoHeader::kSize,
                                                          layout.headerSize - BitmapInfoHeader::kSize);
  const std::size_t colours = h.biBitCount <= 8 ? table.size() / kRgbQuadBytes : 0;
  std::array<Channel, 3> channels;  // blue, green, red
  if (bitFields) {
    channels = {MakeChannel(Get32(table, 8)), MakeChannel(Get32(table, 4)), MakeChannel(Get32(table, 0))};
  } else if (h.biBitCount == 16) {
    channels = {MakeChannel(0x001F), MakeChannel(0x03E0), MakeChannel(0x7C00)};
  } else {
    channels = {MakeChannel(0x000000FF), MakeChannel(0x0000FF00), MakeChannel(0x00FF0000)};
  }

  bgr.assign(std::size_t{layout.width} * layout.rows * 3, 0);
  const bool topDown = h.biHeight < 0;
  for (std::uint32_t y = 0; y < layout.rows; ++y) {
    const std::uint32_t sourceRow = topDown ? y : layout.rows - 1 - y;
    const std::span<const std::uint8_t> row = all.subspan(layout.headerSize + sourceRow * layout.stride, layout.stride);
    std::uint8_t* out = bgr.data() + std::size_t{y} * layout.width * 3;
    for (std::uint32_t x = 0; x < layout.width; ++x, out += 3) {
      switch (h.biBitCount) {
        case 1:
        case 4:
        case 8: {
          const std::uint32_t bitsPerPixel = h.biBitCount;
          const std::uint64_t bit = std::uint64_t{x} * bitsPerPixel;
          const std::uint32_t byte = row[bit / 8];
          const std::uint32_t index = (byte >> (8 - bitsPerPixel - bit % 8)) & ((1u << bitsPerPixel) - 1);
          if (index >= colours) return false;
          std::memcpy(out, table.data() + index * kRgbQuadBytes, 3);  // blue, green, red
          break;
        }
        case 24:
          std::memcpy(out, row.data() + std::size_t{x} * 3, 3);
          break;
        case 16:
        case 32: {
          const std::uint32_t pixel = h.biBitCount == 16 ? Get16(row, std::size_t{x} * 2) : Get32(row, std::size_t{x} * 4);
          for (int c = 0; c < 3; ++c) out[c] = Scale(pixel, channels[static_cast<std::size_t>(c)]);
          break;
        }
      }
    }
  }
  return true;
}

// ---- The imaging library ---------------------------------------------------

constexpr std::array<const char*, 6> kFormatNames = {"JPEG", "GIF", "PCX", "BMP", "PNG", "TIFF"};
// Coder names this codec writes with: BMP3 keeps the 40-byte header.
constexpr std::array<const char*, 6> kWriterNames = {"JPEG", "GIF", "PCX", "BMP3", "PNG", "TIFF"};

void EnsureImagingStarted() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The program's signal handling stays its own.
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    InitializeMagickEx(nullptr, MAGICK_OPT_NO_SIGNAL_HANDER, &exception);
    DestroyExceptionInfo(&exception);
  });
}

struct ImageInfoDeleter {
  void operator()(ImageInfo* info) const { DestroyImageInfo(info); }
};
struct ImageDeleter {
  void operator()(Image* image) const { DestroyImageList(image); }
};
struct BlobDeleter {
  void operator()(void* blob) const { MagickFree(blob); }
};
using ImageInfoPtr = std::unique_ptr<ImageInfo, ImageInfoDeleter>;
using ImagePtr = std::unique_ptr<Image, ImageDeleter>;

class Exceptions {
 public:
  Exceptions() { GetExceptionInfo(&info_); }
  ~Exceptions() { DestroyExceptionInfo(&info_); }
  Exceptions(const Exceptions&) = delete;
  Exceptions& operator=(const Exceptions&) = delete;
  ExceptionInfo* get() { return &info_; }

 private:
  ExceptionInfo info_;
};

ImageInfoPtr NewImageInfo(const char* coder) {
  ImageInfoPtr info(CloneImageInfo(nullptr));
  if (!info) throw std::bad_alloc();
  std::snprintf(info->magick, sizeof info->magick, "%s", coder);
  std::snprintf(info->filename, sizeof info->filename, "%s:", coder);  // the coder is fixed, not guessed
  return info;
}

// The format of an image file by its first bytes: an index of kFormatNames, -1
// for anything else. Only these six are ever handed to the imaging library.
int SniffFormat(std::span<const std::uint8_t> s) {
  auto starts = [&](std::initializer_list<std::uint8_t> magic) {
    if (s.size() < magic.size()) return false;
    std::size_t i = 0;
    for (std::uint8_t m : magic)
      if (s[i++] != m) return false;
    return true;
  };
  if (starts({0xFF, 0xD8, 0xFF})) return 0;
  if (starts({'G', 'I', 'F', '8', '7', 'a'}) || starts({'G', 'I', 'F', '8', '9', 'a'})) return 1;
  if (s.size() >= 3 && s[0] == 0x0A && (s[1] <= 5 && s[1] != 1) && s[2] == 1) return 2;
  if (starts({'B', 'M'})) return 3;
  if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return 4;
  if (starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42})) return 5;
  return -1;
}

// Rows of a 24-bit bitmap of that size, or 0 when its sizes would not fit the
// header's 32-bit fields.
std::uint64_t Bitmap24Stride(unsigned long columns, unsigned long rows) {
  if (columns == 0 || rows == 0 || columns > INT32_MAX || rows > INT32_MAX) return 0;
  const std::uint64_t stride = ((std::uint64_t{columns} * 24 + 31) & ~std::uint64_t{31}) / 8;
  if (stride * rows + BitmapInfoHeader::kSize > INT32_MAX) return 0;
  return stride;
}

std::int16_t DecodeToDib(std::span<const std::uint8_t> stream, int format, DibBitmap& bitmap) {
  EnsureImagingStarted();
  Exceptions exceptions;
  ImageInfoPtr info = NewImageInfo(kFormatNames[static_cast<std::size_t>(format)]);
  // Sizes first, so that a file announcing a huge image is refused before decoding.
  ImagePtr pinged(PingBlob(info.get(), stream.data(), stream.size(), exceptions.get()));
  if (!pinged || Bitmap24Stride(pinged->columns, pinged->rows) == 0) return 0;
  pinged.reset();

  ImagePtr image(BlobToImage(info.get(), stream.data(), stream.size(), exceptions.get()));
  if (!image) return 0;
  const unsigned long columns = image->columns;
  const unsigned long rows = image->rows;
  const std::uint64_t stride = Bitmap24Stride(columns, rows);
  if (stride == 0) return 0;

  DibBitmap dib(BitmapInfoHeader::kSize + stride * rows, 0);
  BitmapInfoHeader header;
  header.biWidth = static_cast<std::int32_t>(columns);
  header.biHeight = static_cast<std::int32_t>(rows);
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<std::uint32_t>(stride * rows);
  EncodeBitmapInfoHeader(header, std::span<std::uint8_t, BitmapInfoHeader::kSize>(dib.data(), BitmapInfoHeader::kSize));
  for (unsigned long y = 0; y < rows; ++y) {
    std::uint8_t* row = dib.data() + BitmapInfoHeader::kSize + (rows - 1 - y) * stride;  // bottom-up
    if (DispatchImage(image.get(), 0, static_cast<long>(y), columns, 1, "BGR", CharPixel, row, exceptions.get()) !=
        MagickPass)
      return 0;
  }
  bitmap = std::move(dib);
  return 1;
}

std::uint32_t EncodeDib(const DibBitmap& bitmap, const TImageWriteOptions& options,
                        std::span<std::uint8_t> destination) {
  if (options.format < 0 || options.format >= static_cast<int>(kWriterNames.size())) return 0;
  DibLayout layout;
  if (!LayOut(bitmap, layout)) return 0;
  std::vector<std::uint8_t> bgr;
  if (!ToTopDownBgr(bitmap, layout, bgr)) return 0;

  EnsureImagingStarted();
  Exceptions exceptions;
  ImagePtr image(ConstituteImage(layout.width, layout.rows, "BGR", CharPixel, bgr.data(), exceptions.get()));
  if (!image) return 0;
  const char* coder = kWriterNames[static_cast<std::size_t>(options.format)];
  ImageInfoPtr info = NewImageInfo(coder);
  if (options.format == 0) info->quality = options.firstOption >= 1 && options.firstOption <= 100 ? options.firstOption : 75;
  std::snprintf(image->magick, sizeof image->magick, "%s", coder);
  std::snprintf(image->filename, sizeof image->filename, "%s:", coder);

  size_t length = 0;
  std::unique_ptr<void, BlobDeleter> blob(ImageToBlob(info.get(), image.get(), &length, exceptions.get()));
  if (!blob || length == 0 || length > std::numeric_limits<std::uint32_t>::max()) return 0;
  if (destination.size() >= length) std::memcpy(destination.data(), blob.get(), length);
  return static_cast<std::uint32_t>(length);
}

}  // namespace

bool DecodeBitmapInfoHeader(std::span<const std::uint8_t> bytes, BitmapInfoHeader& header) {
  if (bytes.size() < BitmapInfoHeader::kSize) return false;
  header.biSize = Get32(bytes, 0);
  header.biWidth = static_cast<std::int32_t>(Get32(bytes, 4));
  header.biHeight = static_cast<std::int32_t>(Get32(bytes, 8));
  header.biPlanes = Get16(bytes, 12);
  header.biBitCount = Get16(bytes, 14);
  header.biCompression = Get32(bytes, 16);
  header.biSizeImage = Get32(bytes, 20);
  header.biXPelsPerMeter = static_cast<std::int32_t>(Get32(bytes, 24));
  header.biYPelsPerMeter = static_cast<std::int32_t>(Get32(bytes, 28));
  header.biClrUsed = Get32(bytes, 32);
  header.biClrImportant = Get32(bytes, kOffClrImportant);
  return true;
}

void EncodeBitmapInfoHeader(const BitmapInfoHeader& header, std::span<std::uint8_t, BitmapInfoHeader::kSize> bytes) {
  Put32(bytes, 0, header.biSize);
  Put32(bytes, 4, static_cast<std::uint32_t>(header.biWidth));
  Put32(bytes, 8, static_cast<std::uint32_t>(header.biHeight));
  Put16(bytes, 12, header.biPlanes);
  Put16(bytes, 14, header.biBitCount);
  Put32(bytes, 16, header.biCompression);
  Put32(bytes, 20, header.biSizeImage);
  Put32(bytes, 24, static_cast<std::uint32_t>(header.biXPelsPerMeter));
  Put32(bytes, 28, static_cast<std::uint32_t>(header.biYPelsPerMeter));
  Put32(bytes, 32, header.biClrUsed);
  Put32(bytes, kOffClrImportant, header.biClrImportant);
}

int ImageFormatIndex(std::string_view name) {
  for (std::size_t i = 0; i < kFormatNames.size(); ++i)
    if (AsciiSameText(name, kFormatNames[i])) return static_cast<int>(i);
  return -1;
}

std::int16_t ReadImageStreamToDib(std::span<const std::uint8_t> stream, [[maybe_unused]] int valueA,
                                  [[maybe_unused]] int valueB, DibBitmap& bitmap, [[maybe_unused]] int valueC) {
  if (stream.empty()) return 0;
  const int format = SniffFormat(stream);
  if (format < 0) return -1;
  try {
    return DecodeToDib(stream, format, bitmap);
  } catch (...) {
    return 0;
  }
}

bool GetDibSizes(const DibBitmap& bitmap, std::uint32_t& headerSize, std::uint32_t& imageSize) {
  DibLayout layout;
  if (!LayOut(bitmap, layout)) return false;
  headerSize = layout.headerSize;
  imageSize = layout.imageSize;
  return true;
}

std::uint32_t WriteDibToImageBuffer(const DibBitmap& bitmap, const TImageWriteOptions& options,
                                    std::span<std::uint8_t> destination) {
  try {
    return EncodeDib(bitmap, options, destination);
  } catch (...) {
    return 0;
  }
}

}  // namespace korvane
