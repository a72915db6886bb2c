#pragma once
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <optional>
#include <span>

#include "components/core/bitmap_utility.h"
#include "foundation/core/api.h"

// The window side of the bitmap utility: packed DIBs to images, conversion
// to another size and depth, and icons made from an icon file's images.

namespace korvane::components {

/// The device-bitmap form of a packed DIB; a null image when it lies or is compressed.
KORVANE_API QImage GetDIBImage(const DibBitmap& dib);
/// A .bmp in memory straight to an image (GetDIB's device-bitmap form).
KORVANE_API QImage GetDIBImage(std::span<const std::uint8_t> bmp);

/// Flag of ConvertDIB: scale the picture to the new size.
inline constexpr unsigned CONVERTDIB_STRETCH = 1;
/// A new packed DIB of the given size and depth (1, 4, 8, 16, 24 or 32 bits);
/// nothing for another depth or a lying source.
KORVANE_API std::optional<DibBitmap> ConvertDIB(const DibBitmap& dib, int width, int height, int bitCount,
                                                unsigned flags);

/// The chosen image's colour and mask at the asked size; false when none.
KORVANE_API bool GetIconResourceBitmaps(const IconResource& res, int width, int height, int bitCount,
                                        QImage& color, QImage& mask);
/// An icon of the chosen image; a null icon when none.
KORVANE_API QIcon GetIconResourceIcon(const IconResource& res, int width, int height, int bitCount);

}  // namespace korvane::components
