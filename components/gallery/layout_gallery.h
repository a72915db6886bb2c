#pragma once
#include <QtCore/QDir>

class QWidget;

// The gallery's sheets, each rendered by its own file, and the shot saver they share.
namespace korvane::components {
/// Saves the widget as <dir>/<name>.png and prints the path.
bool SaveShot(QWidget& widget, const QDir& dir, const QString& name);
/// The layout manager: one property form in each look, and the edge panels.
bool LayoutSheets(const QDir& dir);
/// The small controls: buttons, radio groups, the up-down, the list view, the colour combo.
bool ControlSheets(const QDir& dir);
/// The desktop pieces: bars, tree, favorites, splitter, options list.
bool DesktopSheet(const QDir& dir);
/// The grids: a week schedule, string editing, right to left.
bool GridGallery(const QDir& dir);
}
