#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/imaging/image_codec.h"
#include "reports/report_geometry.h"

namespace korvane {

/// The grey of a colour: Y = (300 R + 590 G + 110 B) div 1000, as (Y, Y, Y).
KORVANE_API TColour GreyOf(TColour colour);
/// Replaces every entry of the bitmap's colour table by its grey; false when
/// the bitmap is not a valid one. A bitmap without a colour table is unchanged.
KORVANE_API bool GreyBitmap(DibBitmap& bitmap);

/// Hue-lightness-saturation packed as lightness << 16 | saturation << 8 | hue
/// (lightness and saturation 0..240, hue 0..239), computed in integer
/// millionths with rounding division.
KORVANE_API std::uint32_t RGBToHLS(TColour colour);
KORVANE_API TColour HLSToRGB(std::uint32_t hls);
/// The colour with its lightness set to (100 - shading) percent: the shading
/// of cell backgrounds and text bars. White counts as black.
KORVANE_API TColour ShadeColour(TColour colour, int shading);

/// The engine has no compiled-in resources: empty text, and false with data
/// and size left at 0.
KORVANE_API std::string LoadResString(int id);
KORVANE_API bool LoadResourceData(const std::string& type, const std::string& name, const std::uint8_t*& data,
                                  std::size_t& size);
/// There is no mail system of that kind here.
KORVANE_API bool MapiInstalled();

}  // namespace korvane
