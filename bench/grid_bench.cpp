// Grid painting figures: a full-screen schedule grid whose cells are drawn by
// the view's handler, against the same cells in a table view over an item
// model, and the same grid with 1,000 and with 100,000 rows.
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "components/base/application.h"
#include "components/grid/standard_grid.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace korvane::components;

constexpr int kWidth = 1920, kHeight = 1080, kDays = 7, kRows = 40, kRounds = 50;

QString ShiftText(int col, int row) { return QString("%1:00 - %2:00").arg(6 + (col * 7 + row * 3) % 5).arg(14 + row % 4); }

// Milliseconds per full paint of `widget` into an image, averaged.
double PaintMs(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_RGB32);
  widget.render(&image);  // warm-up: fonts and caches
  const auto start = Clock::now();
  for (int i = 0; i < kRounds; ++i) widget.render(&image);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kRounds;
}

void DrawShift(TScheduleGrid* grid, int col, int row, const QRect& rect, TGridDrawState state) {
  QPainter& p = *grid->Canvas();
  if (state & gdFixed) {
    p.drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter, row == 0 ? QString("Day %1").arg(col) : QString("Person %1").arg(row));
    return;
  }
  p.fillRect(rect.adjusted(3, 3, -3, -rect.height() / 2), QColor(0xB8, 0xE0, 0xA8));
  p.drawText(rect.adjusted(4, rect.height() / 2, -4, 0), Qt::AlignVCenter, ShiftText(col, row));
}

int cellsDrawn = 0;

double ScheduleGridMs(int rows, bool autoSize) {
  TScheduleGrid grid;
  grid.SetColCount(kDays + 1);
  grid.SetRowCount(rows + 1);
  grid.SetAutoSizeRow(autoSize);
  grid.SetDefaultRowHeight(26);
  grid.OnDrawCell = [](TScheduleGrid* g, int col, int row, const QRect& rect, TGridDrawState state) {
    ++cellsDrawn;
    DrawShift(g, col, row, rect, state);
  };
  grid.resize(kWidth, kHeight);
  grid.show();
  QApplication::processEvents();
  if (rows > kRows) grid.SetTopRow(rows / 2);
  cellsDrawn = 0;
  const double ms = PaintMs(grid);
  std::printf("  cells drawn per paint: %d\n", cellsDrawn / (kRounds + 1));
  return ms;
}

double TableViewMs() {
  QStandardItemModel model(kRows, kDays);
  for (int r = 0; r < kRows; ++r) {
    model.setVerticalHeaderItem(r, new QStandardItem(QString("Person %1").arg(r + 1)));
    for (int c = 0; c < kDays; ++c) {
      auto* item = new QStandardItem(ShiftText(c + 1, r + 1));
      item->setBackground(QColor(0xB8, 0xE0, 0xA8));
      model.setItem(r, c, item);
    }
  }
  QTableView view;
  view.setModel(&model);
  view.resize(kWidth, kHeight);
  view.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  view.show();
  QApplication::processEvents();
  return PaintMs(view);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  auto app = CreateApplication(argc, argv);
  ApplyClassicLook();
  std::printf("full-screen schedule grid, %d x %d cells through DrawCell:\n", kDays, kRows);
  const double grid = ScheduleGridMs(kRows, true);
  std::printf("  %.2f ms per paint\n", grid);
  std::printf("table view over an item model, the same cells:\n");
  const double table = TableViewMs();
  std::printf("  %.2f ms per paint\n", table);
  std::printf("schedule grid, 26-pixel rows, 1,000 rows:\n");
  const double small = ScheduleGridMs(1000, false);
  std::printf("  %.2f ms per paint\n", small);
  std::printf("schedule grid, 26-pixel rows, 100,000 rows:\n");
  const double large = ScheduleGridMs(100000, false);
  std::printf("  %.2f ms per paint (%.0f%% of 1,000 rows)\n", large, 100.0 * large / small);
  return 0;
}
