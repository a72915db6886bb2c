#pragma once
#include <QtCore/QRect>

#include "components/core/popup_geometry.h"

// Between the core's rectangles (right and bottom exclusive) and Qt's.

namespace korvane::components {

inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rect ToRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace korvane::components
