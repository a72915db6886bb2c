#pragma once
#include <QtCore/QDir>

class QWidget;

// The layout manager's pictures: one property form in each look, and the edge panels.
namespace korvane::components {
/// Saves the widget as <dir>/<name>.png and prints the path.
bool SaveShot(QWidget& widget, const QDir& dir, const QString& name);
bool LayoutSheets(const QDir& dir);
/// The small controls: buttons, radio groups, the up-down, the list view, the colour combo.
bool ControlSheets(const QDir& dir);
}
