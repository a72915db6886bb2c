#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"

namespace korvane {

/// A device-independent bitmap held in memory: a 40-byte bitmap info header,
/// its colour table or bit-field masks, then the pixel rows (each padded to a
/// multiple of 4 bytes; bottom-up unless the height is negative).
using DibBitmap = std::vector<std::uint8_t>;

/// The bitmap info header, decoded from its little-endian bytes.
struct BitmapInfoHeader {
  static constexpr std::size_t kSize = 40;
  std::uint32_t biSize = kSize;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::uint16_t biPlanes = 1;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t BI_BITFIELDS = 3;

/// False when fewer than BitmapInfoHeader::kSize bytes are given.
KORVANE_API bool DecodeBitmapInfoHeader(std::span<const std::uint8_t> bytes, BitmapInfoHeader& header);
KORVANE_API void EncodeBitmapInfoHeader(const BitmapInfoHeader& header,
                                        std::span<std::uint8_t, BitmapInfoHeader::kSize> bytes);

/// How WriteDibToImageBuffer writes. format is an index of ImageFormatIndex;
/// firstOption is the JPEG quality (1..100, 0 for the default 75). The other
/// values are passed along by callers and not used by this codec.
struct TImageWriteOptions {
  std::int32_t format = 0;
  std::uint16_t optionValue = 0;
  std::uint8_t firstOption = 0;
  std::uint8_t secondOption = 0;
  std::uint16_t furtherOption = 0;
};

/// 0 "JPEG", 1 "GIF", 2 "PCX", 3 "BMP", 4 "PNG", 5 "TIFF" (case ignored); -1 otherwise.
KORVANE_API int ImageFormatIndex(std::string_view name);

/// Decodes an image file held in memory (JPEG, GIF, PCX, BMP, PNG or TIFF,
/// told by its contents; the first frame of several) into a 24-bit bottom-up
/// bitmap. Answers 1 on success; 0 when the stream is empty, unrecognised or
/// cannot be decoded, or its bitmap would not fit 32-bit sizes; -1 for an
/// image format outside the six. valueA, valueB and valueC are accepted for
/// callers that pass them and not used. bitmap is replaced only on success.
/// Never throws.
KORVANE_API std::int16_t ReadImageStreamToDib(std::span<const std::uint8_t> stream, int valueA, int valueB,
                                              DibBitmap& bitmap, int valueC);

/// The size of the header with its colour table or masks (the offset of the
/// pixels) and of the pixel rows. False when the bitmap does not hold a
/// 40-byte header of an uncompressed or bit-field layout of 1, 4, 8, 16, 24 or
/// 32 bits per pixel, or is shorter than both sizes together.
KORVANE_API bool GetDibSizes(const DibBitmap& bitmap, std::uint32_t& headerSize, std::uint32_t& imageSize);

/// Encodes the bitmap in the chosen format and answers the encoded length, 0
/// on failure. The bytes are copied to destination only when it is at least
/// that long; call with an empty destination to learn the length. Never throws.
KORVANE_API std::uint32_t WriteDibToImageBuffer(const DibBitmap& bitmap, const TImageWriteOptions& options,
                                                std::span<std::uint8_t> destination);

}  // namespace korvane
