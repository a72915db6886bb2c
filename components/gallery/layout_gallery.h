#pragma once
#include <QtCore/QDir>

// The layout manager's pictures: one property form in each look, and the edge panels.
namespace korvane::components {
bool LayoutSheets(const QDir& dir);
/// The small controls: buttons, radio groups, the up-down, the list view, the colour combo.
bool ControlSheets(const QDir& dir);
}
