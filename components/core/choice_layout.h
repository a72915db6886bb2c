#pragma once
#include <vector>

#include "components/core/popup_geometry.h"
#include "foundation/core/api.h"

// Where the radio group puts its buttons and how tall the options list's
// entries are: arithmetic only, the widgets measure the texts.

namespace korvane::components {

inline constexpr int MaxRadioColumns = 16;

/// Columns as the radio group accepts them: 1 .. 16.
KORVANE_API int ClampRadioColumns(int columns);
/// The chosen line after a change of the lines: past the end moves to the
/// last line, no lines give -1.
KORVANE_API int ClampRadioIndex(int index, int count);

struct RadioArrangement {
  int count = 0;
  int columns = 1;
  int width = 0;   ///< the group's width
  int height = 0;  ///< the group's height
  int clientWidth = 0;
  int textHeight = 0;  ///< height of the control font
  bool border = true;
  bool rightToLeft = false;
};
/// One rectangle per button, column by column (buttons per column rounded up).
KORVANE_API std::vector<Rect> ArrangeRadioButtons(const RadioArrangement& group);

enum class TTextLayout { tlTop, tlCenter, tlBottom };

struct OptionMetrics {
  int smallIcon = 16;
  int frameWidth = 4;
  int frameHeight = 4;
  int edgeHeight = 2;
};
inline constexpr int MaxOptionHeight = 255;

/// Width left for an entry's texts in a display rectangle of `width`.
KORVANE_API int OptionTextWidth(int width, const OptionMetrics& metrics);
/// An entry's height from its caption's line height and its description's
/// wrapped height (0 when it has none): at least the small icon, two edges
/// more, never above 255.
KORVANE_API int OptionEntryHeight(int captionHeight, int descriptionHeight, const OptionMetrics& metrics);
/// The radio mark's square beside the text rectangle.
KORVANE_API Rect OptionButtonRect(const Rect& text, TTextLayout layout, const OptionMetrics& metrics);
/// The top entry that shows entry `index` whole, given every entry's height;
/// -1 when it already shows between `top` and the client height.
KORVANE_API int OptionTopToShow(int index, int top, const std::vector<int>& heights, int clientHeight);

}  // namespace korvane::components
