#include "components/grid/grid_control.h"

#include <QtCore/QTimer>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <exception>

#include "components/base/edge_painter.h"
#include "components/base/qt_rect.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"

namespace korvane::components {

void RunGuarded(const char* event, const std::function<void()>& handling) {
  try {
    handling();
  } catch (const std::exception& e) {
    DebugOut(Format("grid: %s failed: %s", event, e.what()));
  }
}

namespace {
bool Empty(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }
}  // namespace

/// Draws the sizing and moving lines over the cells without touching them.
class TGridControl::Overlay : public QWidget {
 public:
  explicit Overlay(TGridControl* grid) : QWidget(grid->viewport()), grid_(grid) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    grid_->DrawFeedback(painter);
  }

 private:
  TGridControl* grid_;
};

TGridControl::TGridControl(GridFlavour flavour, QWidget* parent) : QAbstractScrollArea(parent), core_(flavour) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(flavour.EraseBackground);
  if (!flavour.EraseBackground) viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The horizontal position is mirrored by the grid itself, as the classic bars are.
  horizontalScrollBar()->setLayoutDirection(Qt::LeftToRight);
  horizontalScrollBar()->setRange(0, 0);
  verticalScrollBar()->setRange(0, 0);
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnScrollAction(TScrollBarKind::SB_HORZ, action); });
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnScrollAction(TScrollBarKind::SB_VERT, action); });
  connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
    ModifyScrollBar(TScrollBarKind::SB_HORZ, TScrollCode::SB_THUMBPOSITION, horizontalScrollBar()->sliderPosition(), true);
  });
  connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
    ModifyScrollBar(TScrollBarKind::SB_VERT, TScrollCode::SB_THUMBPOSITION, verticalScrollBar()->sliderPosition(), true);
  });
  hoverTimer_ = new QTimer(this);
  hoverTimer_->setSingleShot(true);
  connect(hoverTimer_, &QTimer::timeout, this, [this] { RunGuarded("hover", [this] { WMMouseHover(lastMouse_); }); });
  overlay_ = new Overlay(this);
  resize(core_.ColCount() * core_.DefaultColWidth(), core_.RowCount() * core_.DefaultRowHeight());
  Initialize();
}

TGridControl::~TGridControl() = default;

// ---- shape ----

void TGridControl::Initialize() { core_.Initialize(); }

void TGridControl::SetColCount(int n) {
  if (n == ColCount()) return;
  n = GridCore::NormalCount(n);
  if (n <= FixedCols()) SetFixedCols(n - 1);
  ChangeSize(n, RowCount());
  if (core_.Has(goRowSelect)) {
    core_.SetAnchor({ColCount() - 1, core_.Anchor().Y});
    InvalidateGrid();
  }
}

void TGridControl::SetRowCount(int n) {
  if (n == RowCount()) return;
  n = GridCore::NormalCount(n);
  if (n <= FixedRows()) SetFixedRows(n - 1);
  ChangeSize(ColCount(), n);
}

void TGridControl::SetFixedCols(int n) {
  core_.SetFixedCols(n);
  InvalidateGrid();
}
void TGridControl::SetFixedRows(int n) {
  core_.SetFixedRows(n);
  InvalidateGrid();
}

void TGridControl::ChangeSize(int cols, int rows) {
  const int oldCols = ColCount(), oldRows = RowCount();
  const TGridDrawInfo oldInfo = core_.CalcDrawInfo();
  const TGridCoord oldTopLeft = core_.TopLeft();
  auto apply = [&](int c, int r) {
    core_.StoreCounts(c, r);
    const TGridCoord cur = core_.Current();
    const TGridCoord clamped{std::min(cur.X, c - 1), std::min(cur.Y, r - 1)};
    if (!(clamped == cur)) MoveCurrent(clamped.X, clamped.Y, true, true);
    const TGridCoord anchor = core_.Anchor();
    const TGridCoord newAnchor{std::min(anchor.X, c - 1), std::min(anchor.Y, r - 1)};
    if (!(newAnchor == anchor)) MoveAnchor(newAnchor);
    const TGridDrawInfo info = core_.CalcDrawInfo();
    if (!(core_.TopLeft() == oldTopLeft)) {
      InvalidateGrid();
    } else {
      // Only what lies from the smaller visible end on changes.
      const int col = std::min(oldInfo.Horz.LastFullVisibleCell, info.Horz.LastFullVisibleCell);
      const int row = std::min(oldInfo.Vert.LastFullVisibleCell, info.Vert.LastFullVisibleCell);
      const Rect cell = core_.GridRectToScreenRect({col, row, col, row}, true, info);
      const int w = viewport()->width(), h = viewport()->height();
      if (core_.RightToLeft())
        viewport()->update(0, 0, cell.right, h);
      else
        viewport()->update(cell.left, 0, w - cell.left, h);
      viewport()->update(0, cell.top, w, h - cell.top);
    }
    UpdateScrollRange();
    SizeChanged(oldCols, oldRows);
  };
  try {
    apply(cols, rows);
  } catch (...) {
    apply(oldCols, oldRows);
    InvalidateGrid();
    throw;
  }
}

void TGridControl::AdjustSize(int index, int amount, bool rows) {
  if (amount == 0) return;
  const int oldCols = ColCount(), oldRows = RowCount();
  const TGridCoord oldCurrent = core_.Current();
  core_.AdjustCounts(index, amount, rows);
  InvalidateGrid();
  UpdateScrollRange();
  SizeChanged(oldCols, oldRows);
  TGridCoord cur = core_.Current();
  if (!(cur == oldCurrent)) {
    // A current cell pushed past the new end stays on the last cell.
    cur = {std::min(cur.X, ColCount() - 1), std::min(cur.Y, RowCount() - 1)};
    core_.SetCurrent(oldCurrent.X < ColCount() && oldCurrent.Y < RowCount() ? oldCurrent : cur);
    MoveCurrent(cur.X, cur.Y, true, true);
  }
}

void TGridControl::SetDefaultColWidth(int width) {
  core_.SetDefaultColWidth(width);
  ColWidthsChanged();
  InvalidateGrid();
}
void TGridControl::SetDefaultRowHeight(int height) {
  core_.SetDefaultRowHeight(height);
  RowHeightsChanged();
  InvalidateGrid();
}

void TGridControl::SetColWidths(int i, int width) {
  if (!core_.SetColWidth(i, width)) return;
  InvalidateGrid();
  ColWidthsChanged();
}
void TGridControl::SetRowHeights(int i, int height) {
  if (!core_.SetRowHeight(i, height)) return;
  InvalidateGrid();
  RowHeightsChanged();
}
void TGridControl::SetTabStops(int i, bool stop) { core_.SetTabStop(i, stop); }

void TGridControl::SetGridLineWidth(int width) {
  if (width == GridLineWidth()) return;
  core_.SetGridLineWidth(width);
  InvalidateGrid();
}

void TGridControl::SetOptions(TGridOptions options) {
  if (options == Options()) return;
  core_.SetOptions(options);
  if (!editorMode_) {
    if (core_.Has(goAlwaysShowEditor))
      ShowEditor();
    else
      HideEditor();
  }
  if (core_.Has(goRowSelect)) MoveCurrent(Col(), Row(), true, false);
  InvalidateGrid();
}

void TGridControl::SetScrollBars(TScrollStyle style) {
  if (style == scrollBars_) return;
  scrollBars_ = style;
  const bool h = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
  const bool v = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
  setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  UpdateScrollRange();
}

void TGridControl::SetBorderStyle(TBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  setFrameStyle(style == TBorderStyle::bsSingle ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
}

// ---- colours ----

void TGridControl::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  InvalidateGrid();
}
void TGridControl::SetFixedColor(TColor color) {
  if (color == fixedColor_) return;
  fixedColor_ = color;
  InvalidateGrid();
}
void TGridControl::SetFixedHorzLineColor(TColor color) {
  if (color == fixedHorzLineColor_) return;
  fixedHorzLineColor_ = color;
  if (core_.Has(goFixedHorzLine)) InvalidateGrid();
}
void TGridControl::SetFixedVertLineColor(TColor color) {
  if (color == fixedVertLineColor_) return;
  fixedVertLineColor_ = color;
  if (core_.Has(goFixedVertLine)) InvalidateGrid();
}
void TGridControl::SetGridLineColor(TColor color) {
  if (color == gridLineColor_) return;
  gridLineColor_ = color;
  InvalidateGrid();
}

QColor TGridControl::ColorOf(TColor color) const { return EdgePainter::ColorOf(color, palette()); }

// ---- current cell, selection, view ----

void TGridControl::SetCol(int col) {
  if (col != Col()) FocusCell(col, Row(), true);
}
void TGridControl::SetRow(int row) {
  if (row != Row()) FocusCell(Col(), row, true);
}
void TGridControl::SetLeftCol(int col) {
  if (col != LeftCol()) MoveTopLeft(col, TopRow());
}
void TGridControl::SetTopRow(int row) {
  if (row != TopRow()) MoveTopLeft(LeftCol(), row);
}

void TGridControl::SetSelection(TGridRect rect) {
  const TGridRect old = GetSelection();
  core_.SetAnchor({rect.Left, rect.Top});
  core_.SetCurrent({rect.Right, rect.Bottom});
  SelectionMoved(old);
}

bool TGridControl::Sizing(int x, int y) const {
  return state_ != TGridState::gsNormal ||
         core_.CalcSizingState(x, y, false, core_.CalcDrawInfo()).State != TGridState::gsNormal;
}

int TGridControl::VisibleColCount() const { return core_.VisibleColCount(); }
int TGridControl::VisibleRowCount() const { return core_.VisibleRowCount(); }
int TGridControl::GridWidth() const { return core_.CalcDrawInfo().Horz.GridBoundary; }
int TGridControl::GridHeight() const { return core_.CalcDrawInfo().Vert.GridBoundary; }

QRect TGridControl::CellRect(int col, int row) const { return BoxRect(col, row, col, row); }
QRect TGridControl::BoxRect(int left, int top, int right, int bottom) const {
  return ToQRect(core_.BoxRect(left, top, right, bottom));
}

void TGridControl::InvalidateClient(const Rect& rect) {
  if (!Empty(rect)) viewport()->update(ToQRect(rect));
}
void TGridControl::InvalidateRect(TGridRect rect) {
  InvalidateClient(core_.GridRectToScreenRect(rect, true, core_.CalcDrawInfo()));
}
void TGridControl::InvalidateCell(int col, int row) { InvalidateRect({col, row, col, row}); }
void TGridControl::InvalidateCol(int col) { InvalidateRect({col, 0, col, VisibleRowCount() + 1}); }
void TGridControl::InvalidateRow(int row) { InvalidateRect({0, row, VisibleColCount() + 1, row}); }
void TGridControl::InvalidateGrid() { viewport()->update(); }

void TGridControl::MoveColumn(int from, int to) {
  if (from == to) return;
  const bool widths = core_.ColWidths().Present();
  core_.MoveColumnData(from, to);
  GridCore::MoveAdjust(inplaceCol_, from, to);
  InvalidateRect({std::min(from, to), 0, std::max(from, to), VisibleRowCount()});
  ColumnMoved(from, to);
  if (widths) ColWidthsChanged();
  UpdateEdit();
}

void TGridControl::MoveRow(int from, int to) {
  if (from == to) return;
  const bool heights = core_.RowHeights().Present();
  core_.MoveRowData(from, to);
  GridCore::MoveAdjust(inplaceRow_, from, to);
  RowMoved(from, to);
  if (heights) RowHeightsChanged();
  UpdateEdit();
}

void TGridControl::DeleteColumn(int col) {
  MoveColumn(col, ColCount() - 1);
  SetColCount(ColCount() - 1);
}
void TGridControl::DeleteRow(int row) {
  MoveRow(row, RowCount() - 1);
  SetRowCount(RowCount() - 1);
}

void TGridControl::FocusCell(int col, int row, bool moveAnchor) {
  MoveCurrent(col, row, moveAnchor, true);
  UpdateEdit();
  Click();
}

void TGridControl::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
  core_.CheckCell(col, row);
  if (!SelectCell(col, row)) return;
  const TGridRect oldSelection = GetSelection();
  const TGridCoord oldCurrent = core_.Current();
  core_.SetCurrent({col, row});
  if (!core_.Has(goAlwaysShowEditor)) HideEditor();
  if (moveAnchor || !core_.Has(goRangeSelect)) {
    TGridCoord anchor = core_.Current();
    if (core_.Has(goRowSelect)) anchor.X = ColCount() - 1;
    core_.SetAnchor(anchor);
  }
  if (core_.Has(goRowSelect)) core_.SetCurrent({FixedCols(), row});
  if (show) ClampInView(core_.Current());
  SelectionMoved(oldSelection);
  InvalidateCell(oldCurrent.X, oldCurrent.Y);
  InvalidateCell(Col(), Row());
}

void TGridControl::MoveAnchor(TGridCoord cell) {
  if (core_.Has(goRangeSelect) && !core_.Has(goEditing)) {
    const TGridRect oldSelection = GetSelection();
    if (core_.Has(goRowSelect)) cell.X = ColCount() - 1;
    core_.SetAnchor(cell);
    ClampInView(cell);
    SelectionMoved(oldSelection);
  } else {
    MoveCurrent(cell.X, cell.Y, true, true);
  }
}

void TGridControl::MoveTopLeft(int left, int top) {
  const TGridCoord old = core_.TopLeft();
  if (old == TGridCoord{left, top}) return;
  core_.SetTopLeft({left, top});
  TopLeftMoved(old);
}

void TGridControl::ClampInView(TGridCoord cell) {
  const TGridDrawInfo info = core_.CalcDrawInfo();
  const TGridCoord old = core_.TopLeft();
  if (cell.X <= info.Horz.LastFullVisibleCell && cell.Y <= info.Vert.LastFullVisibleCell && cell.X >= old.X &&
      cell.Y >= old.Y)
    return;
  const TGridCoord max = core_.CalcMaxTopLeft(cell, info);
  TGridCoord top = old;
  if (cell.X < old.X)
    top.X = cell.X;
  else if (cell.X > info.Horz.LastFullVisibleCell)
    top.X = max.X;
  if (cell.Y < old.Y)
    top.Y = cell.Y;
  else if (cell.Y > info.Vert.LastFullVisibleCell)
    top.Y = max.Y;
  // A fixed cell never becomes the first scrolled one.
  top = {std::max(top.X, FixedCols()), std::max(top.Y, FixedRows())};
  if (top == old) return;
  core_.SetTopLeft(top);
  TopLeftMoved(old);
}

void TGridControl::TopLeftMoved(TGridCoord old) {
  UpdateScrollPos();
  const TGridDrawInfo info = core_.CalcDrawInfo();
  int dx = 0, dy = 0;
  core_.TopLeftDistance(old, core_.TopLeft(), info, dx, dy);
  if (std::abs(dx) > info.Horz.GridBoundary - info.Horz.FixedBoundary ||
      std::abs(dy) > info.Vert.GridBoundary - info.Vert.FixedBoundary)
    InvalidateGrid();
  else
    ScrollDataInfo(dx, dy, info);
  TopLeftChanged();
}

void TGridControl::ScrollDataInfo(int dx, int dy, const TGridDrawInfo& info) {
  QWidget* port = viewport();
  const int w = port->width(), h = port->height();
  const int fx = info.Horz.FixedBoundary, fy = info.Vert.FixedBoundary;
  const bool rtl = core_.RightToLeft();
  auto band = [&](int l, int t, int r, int b) { return Mirror(QRect(l, t, r - l, b - t)); };
  const int sx = rtl ? -dx : dx;
  if (dx != 0 && dy == 0) {
    port->scroll(sx, 0, band(fx, 0, w, h));
  } else if (dx == 0 && dy != 0) {
    port->scroll(0, dy, QRect(0, fy, w, h - fy));
  } else if (dx != 0 && dy != 0) {
    port->scroll(sx, 0, band(fx, 0, w, fy));
    port->scroll(0, dy, band(0, fy, fx, h));
    port->scroll(sx, dy, band(fx, fy, w, h));
  }
  if (core_.Has(goRowSelect)) InvalidateRect(GetSelection());
}

void TGridControl::SelectionMoved(TGridRect old) {
  for (const Rect& strip : core_.SelectionStrips(old, GetSelection())) InvalidateClient(strip);
}

int TGridControl::ZeroWidth() const { return QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')); }

void TGridControl::ModifyScrollBar(TScrollBarKind bar, TScrollCode code, int pos, bool useRightToLeft) {
  if (isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus && !hasFocus() && !(editor_ && editor_->hasFocus()))
    setFocus(Qt::OtherFocusReason);
  const GridScrollTarget target = core_.ScrollCommand(bar, code, pos, useRightToLeft, ZeroWidth());
  if (target.Pixel) {
    if (target.ColOffset == core_.ColOffset()) return;
    core_.SetColOffset(target.ColOffset);
    InvalidateGrid();
    UpdateScrollPos();
    return;
  }
  if (!(target.TopLeft == core_.TopLeft())) MoveTopLeft(target.TopLeft.X, target.TopLeft.Y);
}

void TGridControl::OnScrollAction(TScrollBarKind bar, int action) {
  QScrollBar* scrollBar = bar == TScrollBarKind::SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
  TScrollCode code;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = TScrollCode::SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = TScrollCode::SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = TScrollCode::SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = TScrollCode::SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = TScrollCode::SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = TScrollCode::SB_BOTTOM; break;
    case QAbstractSlider::SliderMove:
      if (!core_.Has(goThumbTracking)) return;  // the thumb moves alone until released
      ModifyScrollBar(bar, TScrollCode::SB_THUMBTRACK, scrollBar->sliderPosition(), true);
      return;
    default: return;
  }
  ModifyScrollBar(bar, code, 1, true);
  scrollBar->setSliderPosition(core_.ScrollPos(bar));
}

void TGridControl::UpdateScrollPos() {
  if (scrollBars_ == TScrollStyle::ssNone) return;
  core_.SetClientSize(viewport()->width(), viewport()->height());
  if (ColCount() == 1 && core_.ColOffset() > 0) {
    const int page = viewport()->width() - core_.CalcFixedInfo().Horz.FixedBoundary;
    const int width = GetColWidths(0);
    if (width - core_.ColOffset() < page) {
      ModifyScrollBar(TScrollBarKind::SB_HORZ, TScrollCode::SB_THUMBPOSITION, width - page, true);
      return;
    }
  }
  const int h = core_.ScrollPos(TScrollBarKind::SB_HORZ), v = core_.ScrollPos(TScrollBarKind::SB_VERT);
  if (horizontalScrollBar()->value() != h) horizontalScrollBar()->setValue(h);
  if (verticalScrollBar()->value() != v) verticalScrollBar()->setValue(v);
}

void TGridControl::UpdateScrollRange() {
  if (updatingRange_) return;
  updatingRange_ = true;
  const int w = viewport()->width(), h = viewport()->height();
  core_.SetClientSize(w, h);
  const TGridCoord old = core_.TopLeft();
  const bool horz = scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth;
  const bool vert = scrollBars_ == TScrollStyle::ssVertical || scrollBars_ == TScrollStyle::ssBoth;
  const int hmax = horz ? core_.ScrollRangeMax(TScrollBarKind::SB_HORZ, w, h) : 0;
  const int vmax = vert ? core_.ScrollRangeMax(TScrollBarKind::SB_VERT, w, h) : 0;
  horizontalScrollBar()->setRange(0, hmax);
  horizontalScrollBar()->setPageStep(ColCount() == 1 ? std::max(1, w) : 16);
  verticalScrollBar()->setRange(0, vmax);
  verticalScrollBar()->setPageStep(16);
  const TGridCoord max = core_.CalcMaxTopLeft({ColCount() - 1, RowCount() - 1}, core_.CalcDrawInfo());
  TGridCoord top = old;
  if (ColCount() > 1 && top.X > max.X) top.X = std::max(FixedCols(), max.X);
  if (top.Y > max.Y) top.Y = std::max(FixedRows(), max.Y);
  if (ColCount() == 1) core_.SetColOffset(std::min(core_.ColOffset(), hmax));
  core_.SetTopLeft(top);
  updatingRange_ = false;
  UpdateScrollPos();
  if (!(top == old)) TopLeftMoved(old);
}

// ---- painting ----

QRect TGridControl::Mirror(const QRect& logical) const {
  if (!core_.RightToLeft()) return logical;
  const int w = viewport()->width();
  return QRect(w - logical.left() - logical.width(), logical.top(), logical.width(), logical.height());
}

void TGridControl::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  Paint(painter, event->region());
}

void TGridControl::DrawLines(QPainter& painter, const TGridDrawInfo& info, bool doHorz, bool doVert, int col,
                             int row, const int bounds[4], const QColor& onHorz, const QColor& onVert,
                             const QColor& off) {
  if (bounds[0] == bounds[2] || bounds[1] == bounds[3]) return;
  // major 0: the column axis, vertical lines; major 1: the row axis, horizontal lines.
  auto axisLines = [&](const TGridAxisDrawInfo& axis, int cell, int major, bool on) {
    const int width = axis.EffectiveLineWidth;
    if (width == 0) return;
    const QColor color = on ? (major == 0 ? onVert : onHorz) : off;
    int line = bounds[major] + std::max(0, axis.Extent(cell));
    const int startMinor = bounds[major ^ 1], stopMinor = bounds[2 + (major ^ 1)];
    const int stopMajor = bounds[2 + major] + width;
    do {
      const QRect stroke = major == 0 ? QRect(line, startMinor, width, stopMinor - startMinor)
                                      : QRect(startMinor, line, stopMinor - startMinor, width);
      painter.fillRect(Mirror(stroke), color);
      int increment = 0;
      do {
        ++cell;
        increment = std::max(0, axis.Extent(cell)) + width;
      } while (increment <= 0 && cell <= axis.LastFullVisibleCell);
      line += increment;
    } while (line <= stopMajor && cell <= axis.LastFullVisibleCell);
  };
  if (!doHorz) {
    axisLines(info.Vert, row, 1, doHorz);
    axisLines(info.Horz, col, 0, doVert);
  } else {
    axisLines(info.Horz, col, 0, doVert);
    axisLines(info.Vert, row, 1, doHorz);
  }
}

void TGridControl::DrawCells(QPainter& painter, const TGridDrawInfo& info, const QRegion& clip, int col, int row,
                             int startX, int startY, int stopX, int stopY, TColor color, TGridDrawState areaState) {
  const TGridRect selection = GetSelection();
  const bool active = IsActiveControl();
  const TGridOptions options = Options();
  const bool noFixedDraw = core_.Flavour().NoFixedDrawOption && (options & goNoFixedDraw);
  const unsigned frame1 = ((options & goFixedVertLine) ? BF_RIGHT : 0u) | ((options & goFixedHorzLine) ? BF_BOTTOM : 0u);
  const unsigned frame2 = ((options & goFixedVertLine) ? BF_LEFT : 0u) | ((options & goFixedHorzLine) ? BF_TOP : 0u);
  const QColor fill = ColorOf(color), highlight = ColorOf(clHighlight), highlightText = ColorOf(clHighlightText);
  const QColor text = palette().color(QPalette::Text);
  const int grow = core_.Flavour().GrownVisibilityTest ? 1 : 0;
  int top = startY;
  for (int r = row; top < stopY && r < RowCount(); ++r) {
    const int bottom = top + std::max(0, GetRowHeights(r));
    int left = startX;
    for (int c = col; left < stopX && c < ColCount(); ++c) {
      const int right = left + std::max(0, GetColWidths(c));
      QRect where = Mirror(QRect(left, top, right - left, bottom - top));
      if (right > left && clip.intersects(where.adjusted(0, 0, grow, grow))) {
        TGridDrawState state = areaState;
        if (active && c == Col() && r == Row()) state |= gdFocused;
        if (c >= selection.Left && c <= selection.Right && r >= selection.Top && r <= selection.Bottom)
          state |= gdSelected;
        // The editor covers the focused cell; a hidden editor leaves it to be painted.
        const bool editing = (state & gdFocused) && (options & goEditing) && editorMode_ && editor_ &&
                             editor_->isVisible();
        if (!editing) {
          if (noFixedDraw && (state & gdFixed)) {
            const QRect logical(left, top, right - left + ((options & goVertLine) ? info.Horz.EffectiveLineWidth : 0),
                                bottom - top + ((options & goHorzLine) ? info.Vert.EffectiveLineWidth : 0));
            where = Mirror(logical);
          }
          if (DefaultDrawing) {
            painter.setFont(font());
            const bool highlighted =
                (state & gdSelected) && (!(state & gdFocused) || (options & (goDrawFocusSelected | goRowSelect)));
            painter.fillRect(where, highlighted ? highlight : fill);
            painter.setPen(highlighted ? highlightText : text);
          }
          DrawCell(c, r, where, state);
          if (DefaultDrawing && (state & gdFixed) && (frame1 | frame2) && !noFixedDraw) {
            QRect edge = where;
            if (!(frame1 & BF_RIGHT))
              edge.setWidth(edge.width() + info.Horz.EffectiveLineWidth);
            else if (!(frame1 & BF_BOTTOM))
              edge.setHeight(edge.height() + info.Vert.EffectiveLineWidth);
            EdgePainter::DrawEdge(painter, edge, BDR_RAISEDINNER, frame1, palette());
            EdgePainter::DrawEdge(painter, edge, BDR_RAISEDINNER, frame2, palette());
          }
          if (DefaultDrawing && (state & gdFocused) &&
              (options & (goEditing | goAlwaysShowEditor)) != (goEditing | goAlwaysShowEditor) &&
              !(options & goRowSelect)) {
            painter.setPen(QPen(text, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(where.adjusted(0, 0, -1, -1));
          }
        }
      }
      left = right + info.Horz.EffectiveLineWidth;
    }
    top = bottom + info.Vert.EffectiveLineWidth;
  }
}

void TGridControl::Paint(QPainter& painter, const QRegion& clip) {
  canvas_ = &painter;
  core_.SetClientSize(viewport()->width(), viewport()->height());
  const TGridDrawInfo info = core_.CalcDrawInfo();
  const TGridOptions options = Options();
  const int fx = info.Horz.FixedBoundary, fy = info.Vert.FixedBoundary;
  const int gx = info.Horz.GridBoundary, gy = info.Vert.GridBoundary;
  if (info.Horz.EffectiveLineWidth > 0 || info.Vert.EffectiveLineWidth > 0) {
    const GridFlavour& flavour = core_.Flavour();
    const bool fixedLines = !(flavour.NoFixedDrawOption && (options & goNoFixedDraw));
    const QColor fixedOff = ColorOf(fixedColor_);
    const QColor fixedHorz = flavour.OwnLineColours ? QColor(Qt::black) : ColorOf(fixedHorzLineColor_);
    const QColor fixedVert = flavour.OwnLineColours ? QColor(Qt::black) : ColorOf(fixedVertLineColor_);
    QColor body = ColorOf(gridLineColor_);
    if (!flavour.OwnLineColours)
      body = ColorOf(color_) == QColor(0xC0, 0xC0, 0xC0) ? QColor(0x80, 0x80, 0x80) : ColorOf(clBtnShadow);
    const bool fh = options & goFixedHorzLine, fv = options & goFixedVertLine;
    if (fixedLines) {
      const int corner[4] = {0, 0, fx, fy}, top[4] = {fx, 0, gx, fy}, side[4] = {0, fy, fx, gy};
      DrawLines(painter, info, fh, fv, 0, 0, corner, fixedHorz, fixedVert, fixedOff);
      DrawLines(painter, info, fh, fv, LeftCol(), 0, top, fixedHorz, fixedVert, fixedOff);
      DrawLines(painter, info, fh, fv, 0, TopRow(), side, fixedHorz, fixedVert, fixedOff);
    }
    const int area[4] = {fx, fy, gx, gy};
    DrawLines(painter, info, options & goHorzLine, options & goVertLine, LeftCol(), TopRow(), area, body, body,
              ColorOf(color_));
  }
  const int offset = core_.ColOffset();
  DrawCells(painter, info, clip, 0, 0, 0, 0, fx, fy, fixedColor_, gdFixed);
  DrawCells(painter, info, clip, LeftCol(), 0, fx - offset, 0, gx, fy, fixedColor_, gdFixed);
  DrawCells(painter, info, clip, 0, TopRow(), 0, fy, fx, gy, fixedColor_, gdFixed);
  DrawCells(painter, info, clip, LeftCol(), TopRow(), fx - offset, fy, gx, gy, color_, 0);
  if ((options & goRowSelect) && DefaultDrawing && IsActiveControl()) {
    const Rect sel = core_.GridRectToScreenRect(GetSelection(), false, info);
    if (!Empty(sel)) {
      painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(ToQRect(sel).adjusted(0, 0, -1, -1));
    }
  }
  const int w = viewport()->width(), h = viewport()->height();
  const QColor background = ColorOf(color_);
  if (gx < w) painter.fillRect(Mirror(QRect(gx, 0, w - gx, gy)), background);
  if (gy < h) painter.fillRect(QRect(0, gy, w, h - gy), background);
  canvas_ = nullptr;
}

void TGridControl::DrawFeedback(QPainter& painter) {
  const TGridDrawInfo info = core_.CalcDrawInfo();
  const QColor color = palette().color(QPalette::Text);
  const int w = viewport()->width(), h = viewport()->height();
  if (state_ == TGridState::gsColSizing || state_ == TGridState::gsRowSizing) {
    painter.setPen(QPen(color, 1, Qt::DotLine));
    if (state_ == TGridState::gsRowSizing) {
      const QRect span = Mirror(QRect(0, 0, info.Horz.GridBoundary, 1));
      painter.drawLine(span.left(), sizingPos_, span.right(), sizingPos_);
    } else {
      painter.drawLine(sizingPos_, 0, sizingPos_, info.Vert.GridBoundary - 1);
    }
  } else if (state_ == TGridState::gsRowMoving || state_ == TGridState::gsColMoving) {
    painter.setPen(QPen(color, 5, Qt::DotLine, Qt::FlatCap));
    if (state_ == TGridState::gsRowMoving) {
      const QRect r = BoxRect(LeftCol(), movePos_, LeftCol(), movePos_);
      const int line = movePos_ > moveIndex_ ? r.bottom() + 1 : r.top();
      painter.drawLine(0, line, w, line);
    } else {
      const QRect r = BoxRect(movePos_, TopRow(), movePos_, TopRow());
      bool forward = movePos_ > moveIndex_;
      if (core_.RightToLeft()) forward = !forward;
      const int line = forward ? r.right() + 1 : r.left();
      painter.drawLine(line, 0, line, h);
    }
  }
}

void TGridControl::UpdateFeedback() {
  const bool show = state_ != TGridState::gsNormal && state_ != TGridState::gsSelecting;
  overlay_->setGeometry(viewport()->rect());
  overlay_->setVisible(show);
  if (show) {
    overlay_->raise();
    overlay_->update();
  }
}

// ---- editing ----

bool TGridControl::IsActiveControl() const { return hasFocus() || (editor_ && editor_->hasFocus()); }

bool TGridControl::CanEditShow() {
  return core_.Has(goEditing) && !core_.Has(goRowSelect) && editorMode_ &&
         (core_.Has(goAlwaysShowEditor) || IsActiveControl());
}

void TGridControl::ShowEditor() {
  editorMode_ = true;
  UpdateEdit();
}
void TGridControl::HideEditor() {
  editorMode_ = false;
  HideEdit();
}
void TGridControl::ShowEditorChar(QChar ch) {
  ShowEditor();
  if (editor_ && editor_->isVisible())
    QCoreApplication::postEvent(editor_, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch)));
}
void TGridControl::InvalidateEditor() {
  inplaceCol_ = inplaceRow_ = -1;
  UpdateEdit();
}

void TGridControl::SetEditorMode(bool on) {
  if (on) {
    ShowEditor();
    if (editor_) editor_->Deselect();
  } else {
    HideEditor();
  }
}

void TGridControl::UpdateEdit() {
  if (!CanEditShow()) return;
  auto load = [&] {
    inplaceCol_ = Col();
    inplaceRow_ = Row();
    editor_->UpdateContents();
    canEditModify_ = GetEditLimit() != -1;
    editor_->setReadOnly(!canEditModify_);
    editor_->selectAll();
  };
  if (!editor_) {
    editor_ = CreateEditor();
    editor_->setParent(viewport());
    editor_->SetGrid(this);
    load();
  } else if (Col() != inplaceCol_ || Row() != inplaceRow_) {
    HideEdit();
    load();
  }
  if (CanEditShow()) editor_->Move(CellRect(Col(), Row()));
}

void TGridControl::HideEdit() {
  if (!editor_) return;
  struct Unbind {
    TGridControl* grid;
    ~Unbind() {
      grid->inplaceCol_ = grid->inplaceRow_ = -1;
      grid->editor_->HideEditor();
    }
  } unbind{this};
  UpdateText();
}

void TGridControl::UpdateText() {
  if (editor_ && inplaceCol_ != -1 && inplaceRow_ != -1)
    SetEditText(inplaceCol_, inplaceRow_, editor_->text().toStdString());
}

void TGridControl::AcceptEdit() {
  if (!editorMode_) return;
  UpdateText();
  if (core_.Has(goAlwaysShowEditor)) {
    InvalidateEditor();
  } else {
    HideEdit();
  }
}

bool TGridControl::CanEditModify() {
  if (!canEditModify_) return false;
  if (core_.Flavour().EscapeCancels && OnModified) OnModified(this, Col(), Row());
  return true;
}

void TGridControl::EditorTextChanged() {
  if (!core_.Flavour().TextOnChangeOption || core_.Has(goSetTextOnChange)) UpdateText();
}

// ---- default hooks ----

void TGridControl::DrawCell(int, int, const QRect&, TGridDrawState) {}
bool TGridControl::SelectCell(int, int) { return true; }
void TGridControl::TopLeftChanged() {
  if (editorMode_ && editor_) editor_->Move(CellRect(Col(), Row()));
}
bool TGridControl::CanEditAcceptKey(QChar) { return true; }
bool TGridControl::CanGridAcceptKey(int, Qt::KeyboardModifiers) { return true; }
std::string TGridControl::GetEditText(int, int) { return {}; }
void TGridControl::SetEditText(int, int, const std::string&) {}
std::string TGridControl::GetEditMask(int, int) { return {}; }
int TGridControl::GetEditLimit() { return 0; }
Qt::Alignment TGridControl::GetEditAlignment(int, int) { return Qt::AlignLeft; }
void TGridControl::ColumnMoved(int, int) {}
void TGridControl::RowMoved(int, int) {}
void TGridControl::SizeChanged(int, int) {}
void TGridControl::ColWidthsChanged() {
  UpdateScrollRange();
  UpdateEdit();
}
void TGridControl::RowHeightsChanged() {
  UpdateScrollRange();
  UpdateEdit();
}
void TGridControl::TimedScroll(TGridScrollDirection directions) {
  const TGridCoord anchor = core_.TimedScrollAnchor(directions);
  if (!(anchor == core_.Anchor())) MoveAnchor(anchor);
}
void TGridControl::CancelEdit() {}
bool TGridControl::BeginColumnDrag(int&, int&, QPoint) { return true; }
bool TGridControl::BeginRowDrag(int&, int&, QPoint) { return true; }
bool TGridControl::CheckColumnDrag(int&, int&, QPoint) { return true; }
bool TGridControl::CheckRowDrag(int&, int&, QPoint) { return true; }
bool TGridControl::EndColumnDrag(int&, int&, QPoint) { return true; }
bool TGridControl::EndRowDrag(int&, int&, QPoint) { return true; }
TInplaceEditor* TGridControl::CreateEditor() { return new TInplaceEditor(viewport()); }
void TGridControl::Click() {
  if (OnClick) OnClick(this);
}
void TGridControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
void TGridControl::DoExit() {
  if (!core_.Has(goAlwaysShowEditor)) HideEditor();
}

bool TGridControl::DoMouseWheelDown(Qt::KeyboardModifiers, QPoint) {
  if (core_.Flavour().WheelScrollsView && !core_.Has(goWheelSelect)) {
    ModifyScrollBar(TScrollBarKind::SB_VERT, TScrollCode::SB_LINEDOWN, std::max(1, CurrentUiMetrics().WheelLines), true);
  } else if (Row() < RowCount() - 1) {
    SetRow(Row() + 1);
  }
  return true;
}
bool TGridControl::DoMouseWheelUp(Qt::KeyboardModifiers, QPoint) {
  if (core_.Flavour().WheelScrollsView && !core_.Has(goWheelSelect)) {
    ModifyScrollBar(TScrollBarKind::SB_VERT, TScrollCode::SB_LINEUP, std::max(1, CurrentUiMetrics().WheelLines), true);
  } else if (Row() > FixedRows()) {
    SetRow(Row() - 1);
  }
  return true;
}

void TGridControl::WMSize(int width, int height) {
  core_.SetClientSize(width, height);
  UpdateScrollRange();
  if (core_.RightToLeft()) InvalidateGrid();
}

// ---- keyboard ----

namespace {
GridKey ToGridKey(int key) {
  switch (key) {
    case Qt::Key_Up: return GridKey::Up;
    case Qt::Key_Down: return GridKey::Down;
    case Qt::Key_Left: return GridKey::Left;
    case Qt::Key_Right: return GridKey::Right;
    case Qt::Key_PageUp: return GridKey::PageUp;
    case Qt::Key_PageDown: return GridKey::PageDown;
    case Qt::Key_Home: return GridKey::Home;
    case Qt::Key_End: return GridKey::End;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return GridKey::Tab;
    case Qt::Key_F2: return GridKey::F2;
    case Qt::Key_Escape: return GridKey::Escape;
    default: return GridKey::Other;
  }
}
}  // namespace

void TGridControl::KeyDown(int& key, Qt::KeyboardModifiers shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
  if (key == 0) return;
  if (!CanGridAcceptKey(key, shift)) {
    key = 0;
    return;
  }
  const GridKey gridKey = ToGridKey(key);
  if (gridKey == GridKey::Other) return;
  const bool shifted = (shift & Qt::ShiftModifier) || key == Qt::Key_Backtab;
  const GridKeyMove move = core_.KeyMove(gridKey, shifted, shift & Qt::ControlModifier, shift & Qt::AltModifier,
                                         core_.CalcDrawInfo());
  if (move.EditorMode) SetEditorMode(true);
  if (move.CancelEdit) CancelEdit();
  if (!(move.TopLeft == core_.TopLeft())) MoveTopLeft(move.TopLeft.X, move.TopLeft.Y);
  if (!(move.Current == core_.Current())) FocusCell(move.Current.X, move.Current.Y, move.MoveAnchor);
  if (move.RepaintAll) InvalidateGrid();
}

void TGridControl::KeyPress(QChar& key) {
  if (OnKeyPress) OnKeyPress(this, key);
  if (key == QChar('\r') && !core_.Has(goAlwaysShowEditor)) {
    if (editorMode_)
      HideEditor();
    else
      ShowEditor();
    key = QChar(0);
  }
}

void TGridControl::KeyUp(int& key, Qt::KeyboardModifiers shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TGridControl::keyPressEvent(QKeyEvent* event) {
  RunGuarded("key press", [&] {
    int key = event->key();
    KeyDown(key, event->modifiers());
    if (key == 0) return;
    const QString text = event->text();
    if (text.isEmpty()) return;
    QChar ch = text.at(0);
    if (core_.Has(goEditing) && (ch.unicode() == 8 || ch.unicode() >= 32)) {
      ShowEditorChar(ch);
      return;
    }
    KeyPress(ch);
  });
}

void TGridControl::keyReleaseEvent(QKeyEvent* event) {
  RunGuarded("key release", [&] {
    int key = event->key();
    KeyUp(key, event->modifiers());
  });
}

bool TGridControl::focusNextPrevChild(bool next) {
  if (core_.Has(goTabs) && !core_.Has(goRowSelect)) return false;  // Tab moves between cells
  return QAbstractScrollArea::focusNextPrevChild(next);
}

// ---- mouse ----

void TGridControl::StartScrollTimer() {
  if (!scrollTimer_) scrollTimer_ = startTimer(60);
}
void TGridControl::StopScrollTimer() {
  if (scrollTimer_) killTimer(scrollTimer_);
  scrollTimer_ = 0;
}

void TGridControl::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool doubleClick, int x, int y) {
  HideEdit();
  if (focusPolicy() != Qt::NoFocus) {
    setFocus(Qt::MouseFocusReason);
    if (!IsActiveControl()) return;
  }
  lastMouse_ = {x, y};
  bool moveLineDrawn = false;
  if (button == Qt::LeftButton && doubleClick) {
    DblClick();
  } else if (button == Qt::LeftButton) {
    const TGridDrawInfo info = core_.CalcDrawInfo();
    const GridSizingHit hit = core_.CalcSizingState(x, y, false, info);
    if (hit.State != TGridState::gsNormal) {
      state_ = hit.State;
      sizingIndex_ = hit.Index;
      sizingPos_ = hit.Pos;
      sizingOfs_ = hit.Offset;
      if (state_ == TGridState::gsColSizing && core_.RightToLeft()) {
        // Kept in client pixels while dragging.
        sizingPos_ = core_.ClientWidth() - hit.Pos;
        sizingOfs_ = sizingPos_ - x;
      }
      UpdateFeedback();
      return;
    }
    const TGridCoord cell = core_.CalcCoordFromPoint(x, y, info);
    if (cell.X >= FixedCols() && cell.Y >= FixedRows()) {
      if (core_.Has(goEditing)) {
        if (cell == core_.Current()) {
          ShowEditor();
        } else {
          MoveCurrent(cell.X, cell.Y, true, true);
          UpdateEdit();
        }
        Click();
      } else {
        state_ = TGridState::gsSelecting;
        StartScrollTimer();
        if (shift & Qt::ShiftModifier)
          MoveAnchor(cell);
        else
          MoveCurrent(cell.X, cell.Y, true, true);
      }
    } else if (core_.Has(goRowMoving) && cell.X >= 0 && cell.X < FixedCols() && cell.Y >= FixedRows()) {
      moveIndex_ = movePos_ = cell.Y;
      if (BeginRowDrag(moveIndex_, movePos_, {x, y})) {
        state_ = TGridState::gsRowMoving;
        UpdateFeedback();
        moveLineDrawn = true;
        StartScrollTimer();
      }
    } else if (core_.Has(goColMoving) && cell.Y >= 0 && cell.Y < FixedRows() && cell.X >= FixedCols()) {
      moveIndex_ = movePos_ = cell.X;
      if (BeginColumnDrag(moveIndex_, movePos_, {x, y})) {
        state_ = TGridState::gsColMoving;
        UpdateFeedback();
        moveLineDrawn = true;
        StartScrollTimer();
      }
    }
  }
  try {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
  } catch (const std::exception& e) {
    if (moveLineDrawn) overlay_->hide();
    DebugOut(Format("grid: mouse-down handler failed: %s", e.what()));
  }
}

void TGridControl::MoveAndScroll(int mouse, int cellHit, bool horizontal, QPoint point) {
  TGridDrawInfo info = core_.CalcDrawInfo();
  const TGridAxisDrawInfo* axis = horizontal ? &info.Horz : &info.Vert;
  if (horizontal && core_.RightToLeft()) mouse = core_.ClientWidth() - mouse;
  if (cellHit == movePos_ || (movePos_ == axis->FixedCellCount && mouse < axis->FixedBoundary) ||
      (movePos_ == axis->GridCellCount - 1 && mouse > axis->GridBoundary))
    return;
  const TScrollBarKind bar = horizontal ? TScrollBarKind::SB_HORZ : TScrollBarKind::SB_VERT;
  if (mouse < axis->FixedBoundary) {
    if (movePos_ > axis->FixedCellCount) {
      ModifyScrollBar(bar, TScrollCode::SB_LINEUP, 1, false);
      info = core_.CalcDrawInfo();
    }
    cellHit = axis->FirstGridCell;
  } else if (mouse >= axis->FullVisBoundary) {
    if (movePos_ == axis->LastFullVisibleCell && movePos_ < axis->GridCellCount - 1) {
      ModifyScrollBar(bar, TScrollCode::SB_LINEDOWN, 1, false);
      info = core_.CalcDrawInfo();
    }
    cellHit = axis->LastFullVisibleCell;
  } else if (cellHit < 0) {
    cellHit = movePos_;
  }
  const bool agreed = horizontal ? CheckColumnDrag(moveIndex_, cellHit, point) : CheckRowDrag(moveIndex_, cellHit, point);
  if (agreed) movePos_ = cellHit;
  overlay_->update();
}

void TGridControl::MouseMove(Qt::KeyboardModifiers shift, int x, int y) {
  lastMouse_ = {x, y};
  if (state_ == TGridState::gsRowSizing || state_ == TGridState::gsColSizing) {
    sizingPos_ = (state_ == TGridState::gsRowSizing ? y : x) + sizingOfs_;
    overlay_->update();
  } else if (state_ != TGridState::gsNormal) {
    const TGridDrawInfo info = core_.CalcDrawInfo();
    const TGridCoord cell = core_.CalcCoordFromPoint(x, y, info);
    if (cell.X >= FixedCols() && cell.Y >= FixedRows() && cell.X <= info.Horz.LastFullVisibleCell + 1 &&
        cell.Y <= info.Vert.LastFullVisibleCell + 1) {
      if (state_ == TGridState::gsSelecting) {
        if (!(cell == core_.Anchor())) MoveAnchor(cell);
      } else if (state_ == TGridState::gsRowMoving) {
        MoveAndScroll(y, cell.Y, false, {x, y});
      } else {
        MoveAndScroll(x, cell.X, true, {x, y});
      }
    }
  }
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TGridControl::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  struct Normal {
    TGridControl* grid;
    ~Normal() {
      grid->state_ = TGridState::gsNormal;
      grid->UpdateFeedback();
    }
  } normal{this};
  const TGridState state = state_;
  if (state == TGridState::gsSelecting) {
    MouseMove(shift, x, y);
    StopScrollTimer();
    UpdateEdit();
    Click();
  } else if (state == TGridState::gsRowSizing || state == TGridState::gsColSizing) {
    const bool rows = state == TGridState::gsRowSizing;
    int pos = sizingPos_;
    if (!rows && core_.RightToLeft()) pos = core_.ClientWidth() - pos;
    state_ = TGridState::gsNormal;
    UpdateFeedback();
    const int size = core_.SizeFromSizingPos(rows, sizingIndex_, pos, core_.CalcDrawInfo());
    if (size > 1 && sizingIndex_ < (rows ? RowCount() : ColCount())) {
      if (rows)
        SetRowHeights(sizingIndex_, size);
      else
        SetColWidths(sizingIndex_, size);
    }
  } else if (state == TGridState::gsRowMoving || state == TGridState::gsColMoving) {
    state_ = TGridState::gsNormal;
    UpdateFeedback();
    StopScrollTimer();
    const QPoint point(x, y);
    if (state == TGridState::gsRowMoving) {
      if (EndRowDrag(moveIndex_, movePos_, point) && moveIndex_ != movePos_) MoveRow(moveIndex_, movePos_);
    } else if (EndColumnDrag(moveIndex_, movePos_, point) && moveIndex_ != movePos_) {
      MoveColumn(moveIndex_, movePos_);
    }
    UpdateEdit();
  } else {
    UpdateEdit();
  }
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TGridControl::CancelMode() {
  StopScrollTimer();
  state_ = TGridState::gsNormal;
  UpdateFeedback();
}

void TGridControl::WMTimer(int timerId) {
  if (timerId != scrollTimer_ || !scrollTimer_) return;
  const TGridDrawInfo info = core_.CalcDrawInfo();
  const TGridCoord cell = core_.CalcCoordFromPoint(lastMouse_.x(), lastMouse_.y(), info);
  switch (state_) {
    case TGridState::gsSelecting:
      if (const TGridScrollDirection directions = core_.ScrollDirections(lastMouse_.x(), lastMouse_.y(), info))
        TimedScroll(directions);
      break;
    case TGridState::gsRowMoving: MoveAndScroll(lastMouse_.y(), cell.Y, false, lastMouse_); break;
    case TGridState::gsColMoving: MoveAndScroll(lastMouse_.x(), cell.X, true, lastMouse_); break;
    default: break;
  }
}

void TGridControl::WMSetFocus() {
  InvalidateRect(GetSelection());
  UpdateEdit();
}

void TGridControl::WMKillFocus() {
  InvalidateRect(GetSelection());
  if (!editor_ || QApplication::focusWidget() != editor_) HideEdit();
}

void TGridControl::WMMouseHover(QPoint) {}

// ---- Qt events ----

void TGridControl::mousePressEvent(QMouseEvent* event) {
  RunGuarded("mouse press", [&] {
    if (editor_) editor_->clickTime_ = event->timestamp();
    MouseDown(event->button(), event->modifiers(), false, event->position().toPoint().x(),
              event->position().toPoint().y());
  });
}
void TGridControl::mouseDoubleClickEvent(QMouseEvent* event) {
  RunGuarded("double click", [&] {
    MouseDown(event->button(), event->modifiers(), true, event->position().toPoint().x(),
              event->position().toPoint().y());
  });
}
void TGridControl::mouseMoveEvent(QMouseEvent* event) {
  RunGuarded("mouse move", [&] {
    const QPoint p = event->position().toPoint();
    MouseMove(event->modifiers(), p.x(), p.y());
    if (core_.Flavour().TracksHover) hoverTimer_->start(HoverTime);
    // The split cursors over the sizing lines, and while sizing.
    TGridState zone = state_;
    if (zone == TGridState::gsNormal) zone = core_.CalcSizingState(p.x(), p.y(), false, core_.CalcDrawInfo()).State;
    if (zone == TGridState::gsColSizing)
      viewport()->setCursor(Qt::SplitHCursor);
    else if (zone == TGridState::gsRowSizing)
      viewport()->setCursor(Qt::SplitVCursor);
    else if (viewport()->testAttribute(Qt::WA_SetCursor))
      viewport()->unsetCursor();
  });
}
void TGridControl::mouseReleaseEvent(QMouseEvent* event) {
  RunGuarded("mouse release", [&] {
    const QPoint p = event->position().toPoint();
    MouseUp(event->button(), event->modifiers(), p.x(), p.y());
  });
}

void TGridControl::wheelEvent(QWheelEvent* event) {
  RunGuarded("wheel", [&] {
    const int notches = event->angleDelta().y() / 120;
    const QPoint point = event->position().toPoint();
    for (int i = 0; i < std::abs(notches); ++i) {
      bool handled = false;
      const WheelEvent& handler = notches < 0 ? OnMouseWheelDown : OnMouseWheelUp;
      if (handler) handler(this, event->modifiers(), point, handled);
      if (!handled) notches < 0 ? DoMouseWheelDown(event->modifiers(), point) : DoMouseWheelUp(event->modifiers(), point);
    }
    event->accept();
  });
}

void TGridControl::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  if (!fromEditor_) RunGuarded("focus in", [this] { WMSetFocus(); });
  fromEditor_ = false;
}

void TGridControl::focusOutEvent(QFocusEvent* event) {
  RunGuarded("focus out", [&] {
    QAbstractScrollArea::focusOutEvent(event);
    WMKillFocus();
    if (!editor_ || QApplication::focusWidget() != editor_) DoExit();
  });
}

void TGridControl::timerEvent(QTimerEvent* event) {
  RunGuarded("timer", [&] { WMTimer(event->timerId());
  });
}

void TGridControl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  overlay_->setGeometry(viewport()->rect());
  RunGuarded("resize", [this] { WMSize(viewport()->width(), viewport()->height()); });
}

void TGridControl::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  UpdateScrollRange();
}

void TGridControl::scrollContentsBy(int, int) {}  // the grid scrolls by its top-left cell

bool TGridControl::viewportEvent(QEvent* event) { return QAbstractScrollArea::viewportEvent(event); }

void TGridControl::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) {
    core_.SetRightToLeft(layoutDirection() == Qt::RightToLeft);
    InvalidateGrid();
  } else if (event->type() == QEvent::FontChange && editor_) {
    editor_->setFont(font());
  }
}

}  // namespace korvane::components
