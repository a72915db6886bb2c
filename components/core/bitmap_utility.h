#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/imaging/image_codec.h"

// Device-independent bitmaps and icon files read from untrusted bytes: every
// count, size and offset is checked against the source before anything is
// allocated or copied; a bad input gives nothing.
//
// Packed DIB (DibBitmap): OFFSET 0 the 40-byte info header, 40 the colour
// table (4 bytes a colour), then the rows, each padded to 4 bytes.
// Icon file: OFFSET 0 reserved (u16, 0), 2 type (u16, 1), 4 count (u16, > 0),
// 6 count entries of 16 bytes (width, height, colours, reserved u8; planes,
// bit count u16; byte size u32 at +8; image offset u32 at +12); each image is
// an info header whose height counts the colour and the mask rows.

namespace korvane::components {

inline constexpr std::uint32_t ERROR_INVALID_DATA = 13;
/// The error the icon reader left on this thread (0 after a success).
KORVANE_API std::uint32_t WBUtilityLastError();

// Rules on a packed DIB's header.
KORVANE_API std::uint32_t GetDIBColors(const BitmapInfoHeader& h);
KORVANE_API std::uint32_t GetDIBPaletteSize(const BitmapInfoHeader& h);
/// Bytes of one row, in 64 bits (a lying width cannot wrap).
KORVANE_API std::int64_t GetDIBBytesPerLine(const BitmapInfoHeader& h);
/// Offset of the rows in a packed DIB: header size + the palette size taken as 16 bits.
KORVANE_API std::size_t GetDIBBits(const BitmapInfoHeader& h);

/// A .bmp image in memory to a packed DIB; nothing when malformed or lying.
KORVANE_API std::optional<DibBitmap> GetDIB(std::span<const std::uint8_t> bmp);
/// The same from a file; nothing when it cannot be read.
KORVANE_API std::optional<DibBitmap> GetDIBFromFile(const std::string& fileName);
/// Header, colour table and rows of a packed DIB, checked; false when it lies.
struct DibParts {
  BitmapInfoHeader header;
  std::span<const std::uint8_t> colors;
  std::span<const std::uint8_t> rows;
};
KORVANE_API bool SplitDIB(const DibBitmap& dib, DibParts& parts);

/// The colour table ConvertDIB gives a target of `bitCount` bits for this
/// source (RGB quads); nothing for a depth it cannot make.
KORVANE_API std::optional<std::vector<std::uint8_t>> ConvertDIBColorTable(const DibParts& source, int bitCount);

struct IconEntry {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::uint32_t BitsPerPixel = 0;
  std::uint32_t ByteSize = 0;
  std::uint32_t HeaderOffset = 0;
  std::uint32_t XorOffset = 0;
  std::uint32_t AndOffset = 0;
};

/// The icon block: count, entries, then the copied images (heights halved).
struct KORVANE_API IconResource {
  std::vector<std::uint8_t> Block;
  std::uint32_t Count() const;
  IconEntry Entry(std::uint32_t index) const;
};

/// Reads an icon file in memory; nothing (with ERROR_INVALID_DATA) when it lies.
KORVANE_API std::optional<IconResource> GetIconResource(std::span<const std::uint8_t> ico);
KORVANE_API std::optional<IconResource> GetIconResourceFromFile(const std::string& fileName);
/// The image nearest in size, shape and depth; -1 when there is none.
KORVANE_API int ChooseIconImage(const IconResource& res, int width, int height, int bitCount);
/// Calls back for each image in order; false as soon as the callback says so.
KORVANE_API bool EnumIconResource(const IconResource& res, bool (*callback)(int, int, int, void*), void* data);

/// The node management of an octree colour quantizer; filling it from a
/// bitmap is not defined, so AddDIB leaves the tree empty.
struct TCOLORTREENODE {
  bool bIsLeaf = false;
  std::uint32_t nPixelCount = 0;
  std::uint32_t nRedSum = 0;
  std::uint32_t nGreenSum = 0;
  std::uint32_t nBlueSum = 0;
  std::array<TCOLORTREENODE*, 8> pChild{};
  TCOLORTREENODE* pNext = nullptr;
};

class KORVANE_API CColorQuantizer {
 public:
  using ReducibleLists = std::array<TCOLORTREENODE*, 9>;
  CColorQuantizer(int maxColors, int colorBits);
  ~CColorQuantizer();
  CColorQuantizer(const CColorQuantizer&) = delete;
  CColorQuantizer& operator=(const CColorQuantizer&) = delete;
  bool AddDIB(const DibBitmap& dib);
  static TCOLORTREENODE* CreateNode(int level, int colorBits, int& leafCount, ReducibleLists& reducible);
  static void ReduceTree(int colorBits, int& leafCount, ReducibleLists& reducible);
  static void DestroyTree(TCOLORTREENODE*& node);
  int LeafCount() const { return leafCount_; }
  TCOLORTREENODE* Tree() const { return tree_; }

 private:
  int maxColors_;
  int colorBits_;
  int leafCount_ = 0;
  TCOLORTREENODE* tree_ = nullptr;
  ReducibleLists reducible_{};
};

}  // namespace korvane::components
