#include "reports/report_support.h"

#include <algorithm>

namespace korvane {

namespace {

constexpr std::int64_t kMillion = 1000000;
constexpr std::int64_t kHlsMax = 240;
constexpr std::int64_t kRgbMax = 255;

// Rounding division of non-negative or negative numerators by a positive divisor.
std::int64_t DivRound(std::int64_t n, std::int64_t d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }

std::uint8_t GreyByte(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint8_t>((300 * r + 590 * g + 110 * b) / 1000);
}

// One channel from the hue, in millionths of the full scale.
std::int64_t HueToChannel(std::int64_t m1, std::int64_t m2, std::int64_t hue) {
  hue = ((hue % kHlsMax) + kHlsMax) % kHlsMax;
  // hue is on 0..239; the sixths of the circle are 40 wide.
  if (hue < 40) return m1 + DivRound((m2 - m1) * hue, 40);
  if (hue < 120) return m2;
  if (hue < 160) return m1 + DivRound((m2 - m1) * (160 - hue), 40);
  return m1;
}

}  // namespace

TColour GreyOf(TColour colour) {
  const int y = GreyByte(static_cast<std::uint8_t>(RedOf(colour)), static_cast<std::uint8_t>(GreenOf(colour)),
                         static_cast<std::uint8_t>(BlueOf(colour)));
  return Rgb(y, y, y);
}

bool GreyBitmap(DibBitmap& bitmap) {
  BitmapInfoHeader header;
  if (!DecodeBitmapInfoHeader(bitmap, header) || header.biSize != BitmapInfoHeader::kSize) return false;
  std::uint32_t headerSize = 0, imageSize = 0;
  if (!GetDibSizes(bitmap, headerSize, imageSize)) return false;
  if (header.biBitCount > 8 || header.biCompression != BI_RGB) return true;
  const std::uint32_t colours = header.biClrUsed ? header.biClrUsed : (1u << header.biBitCount);
  const std::size_t tableEnd = BitmapInfoHeader::kSize + std::size_t{colours} * 4;
  if (tableEnd > headerSize) return false;
  for (std::size_t at = BitmapInfoHeader::kSize; at < tableEnd; at += 4) {
    // Colour-table entries are blue, green, red, reserved.
    const std::uint8_t y = GreyByte(bitmap[at + 2], bitmap[at + 1], bitmap[at]);
    bitmap[at] = bitmap[at + 1] = bitmap[at + 2] = y;
  }
  return true;
}

std::uint32_t RGBToHLS(TColour colour) {
  const std::int64_t r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
  const std::int64_t maxC = std::max({r, g, b}), minC = std::min({r, g, b});
  const std::int64_t sum = maxC + minC, delta = maxC - minC;
  const std::int64_t l = DivRound(sum * kHlsMax, 2 * kRgbMax);
  std::int64_t s = 0, h = 0;
  if (delta != 0) {
    s = sum <= kRgbMax ? DivRound(delta * kHlsMax, sum) : DivRound(delta * kHlsMax, 2 * kRgbMax - sum);
    // Hue in millionths of a sixth of the circle.
    std::int64_t sixths;
    if (r == maxC) sixths = DivRound((g - b) * kMillion, delta);
    else if (g == maxC) sixths = 2 * kMillion + DivRound((b - r) * kMillion, delta);
    else sixths = 4 * kMillion + DivRound((r - g) * kMillion, delta);
    h = DivRound(sixths * (kHlsMax / 6), kMillion);
    h = ((h % kHlsMax) + kHlsMax) % kHlsMax;
  }
  return static_cast<std::uint32_t>(l << 16 | s << 8 | h);
}

TColour HLSToRGB(std::uint32_t hls) {
  const std::int64_t l = std::min<std::int64_t>((hls >> 16) & 0xFF, kHlsMax);
  const std::int64_t s = std::min<std::int64_t>((hls >> 8) & 0xFF, kHlsMax);
  const std::int64_t h = hls & 0xFF;
  if (s == 0) {
    const int v = static_cast<int>(DivRound(l * kRgbMax, kHlsMax));
    return Rgb(v, v, v);
  }
  // m1 and m2 in millionths of the full scale.
  const std::int64_t lm = DivRound(l * kMillion, kHlsMax), sm = DivRound(s * kMillion, kHlsMax);
  const std::int64_t m2 = l <= kHlsMax / 2 ? DivRound(lm * (kMillion + sm), kMillion) : lm + sm - DivRound(lm * sm, kMillion);
  const std::int64_t m1 = 2 * lm - m2;
  auto channel = [&](std::int64_t hue) {
    return static_cast<int>(std::clamp<std::int64_t>(DivRound(HueToChannel(m1, m2, hue) * kRgbMax, kMillion), 0, 255));
  };
  return Rgb(channel(h + kHlsMax / 3), channel(h), channel(h - kHlsMax / 3));
}

TColour ShadeColour(TColour colour, int shading) {
  colour &= 0xFFFFFF;
  if (colour == 0xFFFFFF) colour = 0;
  shading = std::clamp(shading, 0, 100);
  const std::uint32_t hls = RGBToHLS(colour);
  const std::uint32_t lightness = static_cast<std::uint32_t>(kHlsMax * (100 - shading) / 100);
  return HLSToRGB((hls & 0xFFFF) | (lightness << 16));
}

std::string LoadResString(int) { return {}; }

bool LoadResourceData(const std::string&, const std::string&, const std::uint8_t*& data, std::size_t& size) {
  data = nullptr;
  size = 0;
  return false;
}

bool MapiInstalled() { return false; }

}  // namespace korvane
