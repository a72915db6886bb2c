#pragma once
#include <cstdint>
#include <functional>

#include "foundation/core/api.h"

// What every control shares without a window: colours in the classic
// $00BBGGRR form, the system metrics the controls are measured by, and the
// one beep.

namespace korvane::components {

/// $00BBGGRR, or $800000nn for system colour nn.
using TColor = std::uint32_t;

inline constexpr TColor SystemColorBit = 0x80000000u;
enum SystemColor : int {
  COLOR_SCROLLBAR = 0,
  COLOR_BACKGROUND = 1,
  COLOR_ACTIVECAPTION = 2,
  COLOR_INACTIVECAPTION = 3,
  COLOR_MENU = 4,
  COLOR_WINDOW = 5,
  COLOR_WINDOWFRAME = 6,
  COLOR_MENUTEXT = 7,
  COLOR_WINDOWTEXT = 8,
  COLOR_CAPTIONTEXT = 9,
  COLOR_ACTIVEBORDER = 10,
  COLOR_INACTIVEBORDER = 11,
  COLOR_APPWORKSPACE = 12,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
  COLOR_INACTIVECAPTIONTEXT = 19,
  COLOR_BTNHIGHLIGHT = 20,
  COLOR_3DDKSHADOW = 21,
  COLOR_3DLIGHT = 22,
  COLOR_INFOTEXT = 23,
  COLOR_INFOBK = 24,
};

inline constexpr TColor SysColor(int index) { return SystemColorBit | static_cast<TColor>(index); }
inline constexpr TColor clBtnFace = SysColor(COLOR_BTNFACE);
inline constexpr TColor clBtnShadow = SysColor(COLOR_BTNSHADOW);
inline constexpr TColor clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT);
inline constexpr TColor clBtnText = SysColor(COLOR_BTNTEXT);
inline constexpr TColor cl3DDkShadow = SysColor(COLOR_3DDKSHADOW);
inline constexpr TColor cl3DLight = SysColor(COLOR_3DLIGHT);
inline constexpr TColor clWindow = SysColor(COLOR_WINDOW);
inline constexpr TColor clWindowText = SysColor(COLOR_WINDOWTEXT);
inline constexpr TColor clHighlight = SysColor(COLOR_HIGHLIGHT);
inline constexpr TColor clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT);
inline constexpr TColor clWindowFrame = SysColor(COLOR_WINDOWFRAME);
inline constexpr TColor clGrayText = SysColor(COLOR_GRAYTEXT);

inline constexpr bool IsSystemColor(TColor color) { return (color & SystemColorBit) != 0; }
inline constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>(r & 0xFF) | static_cast<TColor>(g & 0xFF) << 8 | static_cast<TColor>(b & 0xFF) << 16;
}

/// The palette roles system colours map to (mirrors the toolkit's roles by name).
enum class PaletteRole { Button, Light, Midlight, Dark, Shadow, Base, Text, ButtonText, Highlight, HighlightedText,
                         WindowText, Window, ToolTipBase, ToolTipText, PlaceholderText };
KORVANE_API PaletteRole RoleOfSystemColor(int index);

/// One snapshot of the system metrics; filled from the style at start, set by tests.
struct UiMetrics {
  int ScrollBarSize = 16;    ///< vertical scroll-bar width and horizontal arrow height
  int EdgeSize = 2;          ///< 3-D edge
  int FrameSize = 4;         ///< sizing frame
  int SmallCaptionHeight = 15;
  int IconSize = 32;
  int SmallIconSize = 16;
  int DragDistance = 4;
  int DoubleClickMs = 500;
  int WheelLines = 3;
  bool Animation = false;
};
KORVANE_API const UiMetrics& CurrentUiMetrics();
KORVANE_API void SetUiMetrics(const UiMetrics& metrics);

/// The beep many refusals give; replaceable (tests count).
KORVANE_API void Beep();
/// Installs the beep and answers the one it replaced.
KORVANE_API std::function<void()> SetBeepHandler(std::function<void()> handler);

}  // namespace korvane::components
