// The grids for the gallery: a week schedule with owner-drawn cells and a
// selection, a string grid with its editor open and a sizing line, and a
// right-to-left grid.
#include <QtCore/QDir>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include "components/gallery/layout_gallery.h"
#include "components/grid/custom_grid.h"
#include "components/grid/standard_grid.h"

namespace korvane::components {

namespace {

void ShowFocused(QWidget& host, QWidget& focus) {
  host.show();
  host.activateWindow();
  QApplication::setActiveWindow(&host);
  focus.setFocus();
  QApplication::processEvents();
}

// Seven days of shifts for six people, drawn by the view as the schedule views draw theirs.
bool WeekSchedule(const QDir& dir) {
  QWidget host;
  host.resize(740, 250);
  auto* grid = new TScheduleGrid(&host);
  grid->setGeometry(10, 10, 720, 230);
  grid->SetColCount(8);
  grid->SetRowCount(7);
  grid->SetDefaultColWidth(110);
  grid->SetColWidths(0, 110);
  grid->SetScrollBars(TScrollStyle::ssNone);
  static const char* const days[] = {"", "Mon 15", "Tue 16", "Wed 17", "Thu 18", "Fri 19", "Sat 20", "Sun 21"};
  static const char* const people[] = {"", "Ana Ruiz", "Ben Okafor", "Chen Li", "Dana Weiss", "Eli Moreau", "Fay Novak"};
  grid->OnDrawCell = [grid](TScheduleGrid*, int col, int row, const QRect& rect, TGridDrawState state) {
    QPainter& p = *grid->Canvas();
    const QPalette& palette = grid->palette();
    if (state & gdFixed) {
      p.setPen(palette.color(QPalette::ButtonText));
      const char* text = row == 0 ? days[col] : people[row];
      p.drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | (row == 0 ? Qt::AlignHCenter : Qt::AlignLeft), text);
      return;
    }
    const bool selected = state & gdSelected;
    p.fillRect(rect, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
    const int seed = col * 7 + row * 3;
    if (col >= 6 && row % 2 == 0) return;  // weekend off
    const int start = 6 + seed % 5, end = start + 7 + seed % 3;
    const QRect bar = rect.adjusted(4, 4, -4, -rect.height() / 2);
    p.fillRect(bar, seed % 3 == 0 ? QColor(0x9A, 0xC8, 0xF0) : QColor(0xB8, 0xE0, 0xA8));
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    p.setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
    p.drawText(rect.adjusted(6, rect.height() / 2, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QString("%1:00 - %2:00").arg(start).arg(end));
    if (state & gdFocused) {
      p.setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
      p.drawRect(rect.adjusted(1, 1, -2, -2));
    }
  };
  ShowFocused(host, *grid);
  grid->SetSelection({2, 2, 4, 3});
  QApplication::processEvents();
  return SaveShot(host, dir, "grid-week-schedule");
}

// Six people with their department, badge and rate, in a string grid on `host`.
TWBStringGrid* PeopleGrid(QWidget& host) {
  auto* grid = new TWBStringGrid(&host);
  grid->setGeometry(10, 10, 420, 180);
  grid->SetColCount(5);
  grid->SetRowCount(7);
  grid->SetColWidths(0, 36);
  grid->SetColWidths(1, 100);
  grid->SetColWidths(2, 100);
  static const char* const heads[] = {"No.", "Name", "Department", "Badge", "Rate"};
  static const char* const rows[][4] = {{"Ana Ruiz", "Kitchen", "1041", "14.50"},
                                        {"Ben Okafor", "Front desk", "1042", "15.25"},
                                        {"Chen Li", "Cleaning", "1043", "13.80"},
                                        {"Dana Weiss", "Maintenance", "1044", "17.00"},
                                        {"Eli Moreau", "Kitchen", "1045", "14.50"},
                                        {"Fay Novak", "Front desk", "1046", "15.25"}};
  for (int c = 0; c < 5; ++c) grid->SetCells(c, 0, heads[c]);
  for (int r = 0; r < 6; ++r) {
    grid->SetCells(0, r + 1, std::to_string(r + 1));
    for (int c = 0; c < 4; ++c) grid->SetCells(c + 1, r + 1, rows[r][c]);
  }
  return grid;
}

bool StringGridEditing(const QDir& dir) {
  QWidget host;
  host.resize(440, 200);
  TWBStringGrid* grid = PeopleGrid(host);
  grid->SetOptions(DefaultGridOptions | goEditing | goColSizing | goStoreEditStrings);
  ShowFocused(host, *grid);
  grid->FocusCell(2, 3, true);
  // Press on the line after column 1 in the title row and drag it right.
  QWidget* port = grid->viewport();
  const QRect title = grid->CellRect(1, 0);
  const QPointF press(title.right() + 1, title.center().y()), drag(title.right() + 30, title.center().y());
  QMouseEvent down(QEvent::MouseButtonPress, press, port->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(port, &down);
  QMouseEvent move(QEvent::MouseMove, drag, port->mapToGlobal(drag), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(port, &move);
  // The press closed the editor; open it again for the picture, text being typed.
  grid->SetEditorMode(true);
  if (TInplaceEditor* editor = grid->InplaceEditor()) editor->setText("Cleaning and laundry");
  QApplication::processEvents();
  const bool ok = SaveShot(host, dir, "grid-string-editing");
  grid->CancelMode();
  return ok;
}

bool RightToLeftGrid(const QDir& dir) {
  QWidget host;
  host.resize(440, 200);
  TWBStringGrid* grid = PeopleGrid(host);
  grid->setLayoutDirection(Qt::RightToLeft);
  ShowFocused(host, *grid);
  grid->SetSelection({1, 2, 2, 4});
  QApplication::processEvents();
  return SaveShot(host, dir, "grid-right-to-left");
}

}  // namespace

bool GridGallery(const QDir& dir) {
  bool ok = WeekSchedule(dir);
  ok &= StringGridEditing(dir);
  ok &= RightToLeftGrid(dir);
  return ok;
}

}  // namespace korvane::components
