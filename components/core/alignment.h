#pragma once

namespace korvane::components {

/// Horizontal alignment of a control's or a panel's text.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

}  // namespace korvane::components
