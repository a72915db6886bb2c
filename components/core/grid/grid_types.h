#pragma once
#include <cstdint>

#include "components/core/popup_geometry.h"
#include "foundation/core/api.h"
#include "foundation/core/exception.h"

// The grid vocabulary both grid families share: cell coordinates, cell
// rectangles, options, states and the grid's one error. The custom grid's own
// names are aliases of these.

namespace korvane::components {

/// A grid operation refused: a bad index or count.
KORVANE_DECLARE_EXCEPTION(EInvalidGridOperation, Exception);

/// The grid's messages, fixed once here.
namespace grid_messages {
inline constexpr const char* SIndexOutOfRange = "Grid index outside the rows or columns";
inline constexpr const char* SFixedColTooBig = "There must be fewer fixed columns than columns";
inline constexpr const char* SFixedRowTooBig = "There must be fewer fixed rows than rows";
inline constexpr const char* STooManyDeleted = "More rows or columns removed than the grid has";
inline constexpr const char* SGridTooLarge = "The grid cannot hold that many rows or columns";
inline constexpr const char* SInvalidStringGridOp = "A string grid's row or column list has a fixed length";
}  // namespace grid_messages

struct TGridCoord {
  int X = 0;  ///< column
  int Y = 0;  ///< row
  friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

/// Cell indexes, both ends inclusive.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

/// Option bits; the standard grid knows the first fifteen, the custom grid all twenty.
enum TGridOption : std::uint32_t {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goDrawFocusSelected = 1u << 5,
  goRowSizing = 1u << 6,
  goColSizing = 1u << 7,
  goRowMoving = 1u << 8,
  goColMoving = 1u << 9,
  goEditing = 1u << 10,
  goTabs = 1u << 11,
  goRowSelect = 1u << 12,
  goAlwaysShowEditor = 1u << 13,
  goThumbTracking = 1u << 14,
  goNoFixedDraw = 1u << 15,
  goWheelSelect = 1u << 16,
  goStoreEditStrings = 1u << 17,
  goSetTextOnChange = 1u << 18,
  goEnterMoves = 1u << 19,
};
using TGridOptions = std::uint32_t;
inline constexpr TGridOptions DefaultGridOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

enum class TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

/// Cell draw state bits.
enum TGridDrawStateBit : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

enum TGridScrollDirectionBit : unsigned { sdLeft = 1, sdRight = 2, sdUp = 4, sdDown = 8 };
using TGridScrollDirection = unsigned;

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TScrollBarKind { SB_HORZ, SB_VERT };
enum class TScrollCode { SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM, SB_ENDSCROLL };

/// The custom grid's names for the same types.
using TWBGridCoord = TGridCoord;
using TWBGridRect = TGridRect;
using TWBGridState = TGridState;
using TWBGridDrawState = TGridDrawState;
using TWBGridScrollDirection = TGridScrollDirection;
using TWBGridOptions = TGridOptions;

/// Windows' MulDiv: a * b / c rounded half away from zero, in 64 bits; -1 when c is 0.
KORVANE_API int MulDiv(int a, int b, int c);

}  // namespace korvane::components
