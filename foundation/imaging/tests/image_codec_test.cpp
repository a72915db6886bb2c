#include "foundation/imaging/image_codec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace korvane {
namespace {

struct Bgr {
  std::uint8_t b, g, r;
  friend bool operator==(const Bgr&, const Bgr&) = default;
};

std::uint32_t Stride(int width, int bits) { return static_cast<std::uint32_t>(((width * bits + 31) & ~31) / 8); }

// A bitmap with the given header fields, table (colour table or masks) and
// pixel rows as stored; biSizeImage is left as given.
DibBitmap MakeDib(BitmapInfoHeader header, const std::vector<std::uint8_t>& table,
                  const std::vector<std::uint8_t>& rows) {
  DibBitmap dib(BitmapInfoHeader::kSize);
  EncodeBitmapInfoHeader(header, std::span<std::uint8_t, BitmapInfoHeader::kSize>(dib.data(), BitmapInfoHeader::kSize));
  dib.insert(dib.end(), table.begin(), table.end());
  dib.insert(dib.end(), rows.begin(), rows.end());
  return dib;
}

// A 24-bit bottom-up bitmap of pixel(x, y), y counted from the top.
template <typename Pixel>
DibBitmap MakeDib24(int width, int height, Pixel pixel) {
  const std::uint32_t stride = Stride(width, 24);
  std::vector<std::uint8_t> rows(stride * static_cast<std::uint32_t>(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Bgr p = pixel(x, y);
      std::uint8_t* at = rows.data() + (height - 1 - y) * stride + x * 3;
      at[0] = p.b;
      at[1] = p.g;
      at[2] = p.r;
    }
  BitmapInfoHeader h;
  h.biWidth = width;
  h.biHeight = height;
  h.biBitCount = 24;
  return MakeDib(h, {}, rows);
}

// Pixel (x, y) of a 24-bit bitmap, y counted from the top.
Bgr PixelOf(const DibBitmap& dib, int x, int y) {
  BitmapInfoHeader h;
  EXPECT_TRUE(DecodeBitmapInfoHeader(dib, h));
  EXPECT_EQ(h.biBitCount, 24);
  const int row = h.biHeight > 0 ? h.biHeight - 1 - y : y;
  const std::uint8_t* at = dib.data() + BitmapInfoHeader::kSize + row * Stride(h.biWidth, 24) + x * 3;
  return {at[0], at[1], at[2]};
}

Bgr Distinct(int x, int y) {
  return {static_cast<std::uint8_t>(10 + x * 40), static_cast<std::uint8_t>(200 - y * 60),
          static_cast<std::uint8_t>(x * 17 + y * 5)};
}

// Encodes the way callers do: once to learn the length, once into a buffer of it.
std::vector<std::uint8_t> Encode(const DibBitmap& dib, int format, std::uint8_t firstOption = 0) {
  TImageWriteOptions options;
  options.format = format;
  options.optionValue = 24;
  options.firstOption = firstOption;
  const std::uint32_t length = WriteDibToImageBuffer(dib, options, {});
  std::vector<std::uint8_t> buffer(length);
  if (length != 0) {
    EXPECT_EQ(WriteDibToImageBuffer(dib, options, buffer), length);
  }
  return buffer;
}

DibBitmap Decode(const std::vector<std::uint8_t>& stream) {
  DibBitmap dib;
  EXPECT_EQ(ReadImageStreamToDib(stream, 24, 0, dib, 0), 1);
  return dib;
}

TEST(ImageFormatIndex, FindsTheSixFormatsIgnoringCase) {
  const std::pair<const char*, int> cases[] = {{"jpeg", 0}, {"JPEG", 0}, {"JPG", -1}, {"gif", 1}, {"Pcx", 2},
                                               {"BMP", 3},  {"png", 4},  {"TIFF", 5}, {"TIF", -1}, {"", -1}};
  for (const auto& [name, index] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ImageFormatIndex(name), index);
  }
}

TEST(GetDibSizes, ComputesTheHeaderAndImageSizes) {
  struct Case {
    const char* name;
    int width, height, bits;
    std::uint32_t compression, clrUsed, sizeImage;
    std::uint32_t headerSize, imageSize;
  };
  const Case cases[] = {
      {"24-bit top-down, size computed", 10, -5, 24, BI_RGB, 0, 0, 40, 160},
      {"24-bit, size given", 2, 2, 24, BI_RGB, 0, 20, 40, 20},
      {"8-bit full table", 3, 2, 8, BI_RGB, 0, 0, 40 + 1024, 8},
      {"8-bit short table", 3, 2, 8, BI_RGB, 16, 0, 40 + 64, 8},
      {"4-bit", 9, 1, 4, BI_RGB, 0, 0, 40 + 64, 8},
      {"1-bit", 33, 2, 1, BI_RGB, 0, 0, 48, 16},
      {"16-bit", 3, 1, 16, BI_RGB, 0, 0, 40, 8},
      {"32-bit with masks", 2, 2, 32, BI_BITFIELDS, 0, 0, 52, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapInfoHeader h;
    h.biWidth = c.width;
    h.biHeight = c.height;
    h.biBitCount = static_cast<std::uint16_t>(c.bits);
    h.biCompression = c.compression;
    h.biClrUsed = c.clrUsed;
    h.biSizeImage = c.sizeImage;
    const DibBitmap dib = MakeDib(h, std::vector<std::uint8_t>(c.headerSize - 40), std::vector<std::uint8_t>(c.imageSize));
    std::uint32_t headerSize = 0, imageSize = 0;
    ASSERT_TRUE(GetDibSizes(dib, headerSize, imageSize));
    EXPECT_EQ(headerSize, c.headerSize);
    EXPECT_EQ(imageSize, c.imageSize);

    DibBitmap shortOne = dib;
    shortOne.pop_back();
    EXPECT_FALSE(GetDibSizes(shortOne, headerSize, imageSize)) << "one byte short of its pixels";
  }
}

TEST(GetDibSizes, RefusesHeadersItCannotLayOut) {
  const DibBitmap good = MakeDib24(2, 2, Distinct);
  auto with = [&](auto change) {
    BitmapInfoHeader h;
    DecodeBitmapInfoHeader(good, h);
    change(h);
    DibBitmap dib = good;
    dib.resize(dib.size() + 4096);
    EncodeBitmapInfoHeader(h, std::span<std::uint8_t, BitmapInfoHeader::kSize>(dib.data(), BitmapInfoHeader::kSize));
    return dib;
  };
  const std::pair<const char*, DibBitmap> cases[] = {
      {"empty", {}},
      {"shorter than a header", DibBitmap(good.begin(), good.begin() + 39)},
      {"larger header", with([](BitmapInfoHeader& h) { h.biSize = 124; })},
      {"2 bits per pixel", with([](BitmapInfoHeader& h) { h.biBitCount = 2; })},
      {"table longer than the bit count allows", with([](BitmapInfoHeader& h) {
         h.biBitCount = 8;
         h.biClrUsed = 257;
       })},
      {"no width", with([](BitmapInfoHeader& h) { h.biWidth = 0; })},
      {"no height", with([](BitmapInfoHeader& h) { h.biHeight = 0; })},
      {"image size beyond the bitmap", with([](BitmapInfoHeader& h) { h.biSizeImage = 0x7FFFFFFF; })},
  };
  for (const auto& [name, dib] : cases) {
    SCOPED_TRACE(name);
    std::uint32_t headerSize = 0, imageSize = 0;
    EXPECT_FALSE(GetDibSizes(dib, headerSize, imageSize));
    EXPECT_EQ(WriteDibToImageBuffer(dib, TImageWriteOptions{4, 24, 0, 0, 0}, {}), 0u);
  }
}

TEST(WriteDibToImageBuffer, LosslessFormatsGiveBackTheSamePixels) {
  const DibBitmap original = MakeDib24(5, 3, Distinct);  // rows padded by one byte
  for (const char* format : {"PCX", "BMP", "PNG", "TIFF"}) {
    SCOPED_TRACE(format);
    const std::vector<std::uint8_t> encoded = Encode(original, ImageFormatIndex(format));
    ASSERT_FALSE(encoded.empty());
    EXPECT_EQ(Encode(original, ImageFormatIndex(format)), encoded) << "both calls encode alike";
    const DibBitmap decoded = Decode(encoded);
    ASSERT_EQ(decoded.size(), original.size());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelOf(decoded, x, y), Distinct(x, y)) << x << "," << y;
  }
}

TEST(WriteDibToImageBuffer, LossyFormatsKeepSizeAndColours) {
  // Left half red, right half blue.
  const DibBitmap original =
      MakeDib24(16, 8, [](int x, int) { return x < 8 ? Bgr{0, 0, 255} : Bgr{255, 0, 0}; });
  for (const char* format : {"JPEG", "GIF"}) {
    SCOPED_TRACE(format);
    const DibBitmap decoded = Decode(Encode(original, ImageFormatIndex(format), 75));
    std::uint32_t headerSize = 0, imageSize = 0;
    ASSERT_TRUE(GetDibSizes(decoded, headerSize, imageSize));
    BitmapInfoHeader h;
    DecodeBitmapInfoHeader(decoded, h);
    EXPECT_EQ(h.biWidth, 16);
    EXPECT_EQ(std::abs(h.biHeight), 8);
    const Bgr left = PixelOf(decoded, 2, 4);
    const Bgr right = PixelOf(decoded, 13, 4);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 60);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 60);
  }
}

TEST(WriteDibToImageBuffer, JpegQualityComesFromTheFirstOptionByte) {
  const DibBitmap noisy = MakeDib24(32, 32, [](int x, int y) {
    const auto v = static_cast<std::uint8_t>((x * 7919 + y * 104729) % 251);
    return Bgr{v, static_cast<std::uint8_t>(v * 3), static_cast<std::uint8_t>(v * 7)};
  });
  EXPECT_LT(Encode(noisy, 0, 10).size(), Encode(noisy, 0, 95).size());
}

TEST(WriteDibToImageBuffer, CopiesOnlyIntoADestinationLongEnough) {
  const DibBitmap dib = MakeDib24(1, 1, [](int, int) { return Bgr{1, 2, 3}; });
  const TImageWriteOptions png{4, 24, 0, 0, 0};
  const std::uint32_t length = WriteDibToImageBuffer(dib, png, {});
  ASSERT_GT(length, 5u) << "a tiny image encodes to more than its pixels";
  std::vector<std::uint8_t> tooSmall(length - 1, 0xEE);
  EXPECT_EQ(WriteDibToImageBuffer(dib, png, tooSmall), length);
  EXPECT_EQ(tooSmall, std::vector<std::uint8_t>(length - 1, 0xEE));
  std::vector<std::uint8_t> exact(length);
  EXPECT_EQ(WriteDibToImageBuffer(dib, png, exact), length);
  EXPECT_EQ(PixelOf(Decode(exact), 0, 0), (Bgr{1, 2, 3}));
}

TEST(WriteDibToImageBuffer, EveryFormatTakesAOnePixelImage) {
  const DibBitmap dib = MakeDib24(1, 1, [](int, int) { return Bgr{0, 0, 0}; });
  for (int format = 0; format < 6; ++format) {
    SCOPED_TRACE(format);
    const DibBitmap decoded = Decode(Encode(dib, format));
    BitmapInfoHeader h;
    ASSERT_TRUE(DecodeBitmapInfoHeader(decoded, h));
    EXPECT_EQ(h.biWidth, 1);
    EXPECT_EQ(h.biHeight, 1);
  }
}

TEST(WriteDibToImageBuffer, ReadsEveryPixelLayout) {
  const Bgr red{0, 0, 255}, green{0, 255, 0}, blue{255, 0, 0}, white{255, 255, 255};
  const std::vector<std::uint8_t> table = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
  auto header = [](int bits, std::uint32_t compression, std::uint32_t clrUsed, int height = 1) {
    BitmapInfoHeader h;
    h.biWidth = 4;
    h.biHeight = height;
    h.biBitCount = static_cast<std::uint16_t>(bits);
    h.biCompression = compression;
    h.biClrUsed = clrUsed;
    return h;
  };
  const std::vector<std::uint8_t> masks565 = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
  const std::vector<std::uint8_t> masks32 = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
  const std::pair<const char*, DibBitmap> cases[] = {
      {"8-bit colour table", MakeDib(header(8, BI_RGB, 4), table, {0, 1, 2, 3})},
      {"4-bit colour table", MakeDib(header(4, BI_RGB, 4), table, {0x01, 0x23, 0, 0})},
      {"1-bit colour table", MakeDib(header(1, BI_RGB, 2), {0, 0, 255, 0, 255, 255, 255, 0}, {0x10, 0, 0, 0})},
      {"16-bit 5-5-5", MakeDib(header(16, BI_RGB, 0), {}, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F})},
      {"16-bit 5-6-5 masks", MakeDib(header(16, BI_BITFIELDS, 0), masks565,
                                     {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF})},
      {"32-bit", MakeDib(header(32, BI_RGB, 0), {},
                         {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0})},
      {"32-bit masks", MakeDib(header(32, BI_BITFIELDS, 0), masks32,
                               {0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9, 255, 255, 255, 9})},
      {"24-bit top-down", MakeDib(header(24, BI_RGB, 0, -1), {}, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255})},
  };
  const Bgr expected1Bit[] = {red, red, red, white};
  for (const auto& [name, dib] : cases) {
    SCOPED_TRACE(name);
    const DibBitmap decoded = Decode(Encode(dib, ImageFormatIndex("PNG")));
    const bool oneBit = std::string(name) == "1-bit colour table";
    const Bgr expected[] = {red, green, blue, white};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelOf(decoded, x, 0), oneBit ? expected1Bit[x] : expected[x]) << x;
  }
}

TEST(WriteDibToImageBuffer, RefusesWhatItCannotEncode) {
  BitmapInfoHeader h;
  h.biWidth = 4;
  h.biHeight = 1;
  h.biBitCount = 8;
  h.biClrUsed = 2;
  const std::vector<std::uint8_t> table(8, 0);
  BitmapInfoHeader rle = h;
  rle.biCompression = 1;
  rle.biSizeImage = 4;
  const std::pair<const char*, DibBitmap> cases[] = {
      {"colour index beyond the table", MakeDib(h, table, {0, 1, 2, 0})},
      {"run-length compressed", MakeDib(rle, table, {0, 1, 2, 0})},
  };
  for (const auto& [name, dib] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(WriteDibToImageBuffer(dib, TImageWriteOptions{4, 24, 0, 0, 0}, {}), 0u);
  }
  const DibBitmap good = MakeDib(h, table, {0, 1, 1, 0});
  for (int format : {-1, 6}) EXPECT_EQ(WriteDibToImageBuffer(good, TImageWriteOptions{format, 24, 0, 0, 0}, {}), 0u);
  EXPECT_GT(WriteDibToImageBuffer(good, TImageWriteOptions{4, 24, 0, 0, 0}, {}), 0u);
}

TEST(ReadImageStreamToDib, AnswersAStatusAndKeepsTheBitmapOnFailure) {
  const std::vector<std::uint8_t> png = Encode(MakeDib24(3, 3, Distinct), 4);
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + 20);
  const std::vector<std::uint8_t> ppm = {'P', '6', '\n', '1', ' ', '1', '\n', '2', '5', '5', '\n', 0, 0, 0};
  const struct {
    const char* name;
    std::vector<std::uint8_t> stream;
    std::int16_t status;
  } cases[] = {
      {"empty", {}, 0},
      {"a format outside the six", ppm, -1},
      {"text", {'h', 'e', 'l', 'l', 'o'}, -1},
      {"truncated", truncated, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DibBitmap bitmap = {1, 2, 3};
    EXPECT_EQ(ReadImageStreamToDib(c.stream, 24, 0, bitmap, 0), c.status);
    EXPECT_EQ(bitmap, (DibBitmap{1, 2, 3}));
  }
}

}  // namespace
}  // namespace korvane
