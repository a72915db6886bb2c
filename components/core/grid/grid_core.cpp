#include "components/core/grid/grid_core.h"

#include <algorithm>
#include <cstdint>

namespace korvane::components {

KORVANE_DEFINE_EXCEPTION(EInvalidGridOperation);

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -static_cast<std::int64_t>(c) : c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

GridCore::GridCore(GridFlavour flavour) : flavour_(flavour) { Initialize(); }

// ---- counts, extents and options ----

namespace {
bool StoreExtent(ExtentArray& array, int count, int fill, int i, int value) {
  if (!array.Present()) array.Resize(count, fill);
  if (i < 0 || i >= array.Count()) throw EInvalidGridOperation(grid_messages::SIndexOutOfRange);
  if (array[i] == value) return false;
  array[i] = value;
  return true;
}
}  // namespace

bool GridCore::SetColWidth(int i, int width) { return StoreExtent(colWidths_, colCount_, defaultColWidth_, i, width); }
bool GridCore::SetRowHeight(int i, int height) {
  return StoreExtent(rowHeights_, rowCount_, defaultRowHeight_, i, height);
}
bool GridCore::SetTabStop(int i, bool stop) { return StoreExtent(tabStops_, colCount_, 1, i, stop ? 1 : 0); }

ExtentArray& GridCore::MutableColWidths() {
  if (!colWidths_.Present()) colWidths_.Resize(colCount_, defaultColWidth_);
  return colWidths_;
}
ExtentArray& GridCore::MutableRowHeights() {
  if (!rowHeights_.Present()) rowHeights_.Resize(rowCount_, defaultRowHeight_);
  return rowHeights_;
}

void GridCore::SetDefaultColWidth(int width) {
  colWidths_.Clear();
  defaultColWidth_ = width;
}
void GridCore::SetDefaultRowHeight(int height) {
  rowHeights_.Clear();
  defaultRowHeight_ = height;
}

TGridOptions GridCore::SetOptions(TGridOptions options) {
  if (options & goRowSelect) options &= ~static_cast<TGridOptions>(goAlwaysShowEditor);
  options_ = options;
  return options_;
}

void GridCore::SetFixedCols(int n) {
  if (n < 0) throw EInvalidGridOperation(grid_messages::SIndexOutOfRange);
  if (n >= colCount_) throw EInvalidGridOperation(grid_messages::SFixedColTooBig);
  fixedCols_ = n;
  Initialize();
}
void GridCore::SetFixedRows(int n) {
  if (n < 0) throw EInvalidGridOperation(grid_messages::SIndexOutOfRange);
  if (n >= rowCount_) throw EInvalidGridOperation(grid_messages::SFixedRowTooBig);
  fixedRows_ = n;
  Initialize();
}

void GridCore::StoreCounts(int cols, int rows) {
  // Resize first, so that a refused size leaves the counts as they were.
  if (colWidths_.Present()) colWidths_.Resize(cols, defaultColWidth_);
  if (tabStops_.Present()) tabStops_.Resize(cols, 1);
  if (rowHeights_.Present()) rowHeights_.Resize(rows, defaultRowHeight_);
  colCount_ = cols;
  rowCount_ = rows;
  if (fixedCols_ > cols - 1) fixedCols_ = cols - 1;
  if (fixedRows_ > rows - 1) fixedRows_ = rows - 1;
  // A top-left cell past the new end would leave nothing to show.
  topLeft_.X = std::max(fixedCols_, std::min(topLeft_.X, cols - 1));
  topLeft_.Y = std::max(fixedRows_, std::min(topLeft_.Y, rows - 1));
}

int GridCore::AdjustCounts(int index, int amount, bool rows) {
  if (amount == 0) return 0;
  int& count = rows ? rowCount_ : colCount_;
  ExtentArray& extents = rows ? rowHeights_ : colWidths_;
  const int fallback = rows ? defaultRowHeight_ : defaultColWidth_;
  if (static_cast<long long>(count) + amount < index) throw EInvalidGridOperation(grid_messages::STooManyDeleted);
  int shift = amount * fallback;
  if (amount < 0 && extents.Present()) {
    shift = 0;
    for (int i = index; i < index - amount; ++i) shift -= extents.ValueOr(i, fallback);
  }
  if (extents.Present()) extents.Modify(index, amount, fallback);
  if (!rows && tabStops_.Present()) tabStops_.Modify(index, amount, 1);
  count += amount;
  int& cur = rows ? current_.Y : current_.X;
  if (cur >= index) cur = (amount < 0 && cur < index - amount) ? index : cur + amount;
  return shift;
}

// ---- current cell, anchor, top-left ----

void GridCore::Initialize() {
  topLeft_ = current_ = anchor_ = {fixedCols_, fixedRows_};
  if (Has(goRowSelect)) anchor_.X = colCount_ - 1;
}

TGridRect GridCore::Selection() const {
  return {std::min(anchor_.X, current_.X), std::min(anchor_.Y, current_.Y), std::max(anchor_.X, current_.X),
          std::max(anchor_.Y, current_.Y)};
}

void GridCore::CheckCell(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_)
    throw EInvalidGridOperation(grid_messages::SIndexOutOfRange);
}

void GridCore::MoveAdjust(int& pos, int from, int to) {
  if (pos == from) {
    pos = to;
  } else if (pos >= std::min(from, to) && pos <= std::max(from, to)) {
    pos += from < to ? -1 : 1;
  }
}

void GridCore::MoveColumnData(int from, int to) {
  if (colWidths_.Present()) {
    colWidths_.Move(from, to);
    tabStops_.Move(from, to);
  }
  MoveAdjust(current_.X, from, to);
  MoveAdjust(anchor_.X, from, to);
}

void GridCore::MoveRowData(int from, int to) {
  rowHeights_.Move(from, to);
  MoveAdjust(current_.Y, from, to);
  MoveAdjust(anchor_.Y, from, to);
}

// ---- geometry ----

void GridCore::FillAxis(TGridAxisDrawInfo& axis, bool horizontal) const {
  const bool lines = horizontal ? (Has(goFixedVertLine) || Has(goVertLine)) : (Has(goFixedHorzLine) || Has(goHorzLine));
  axis.EffectiveLineWidth = lines ? gridLineWidth_ : 0;
  axis.FixedCellCount = horizontal ? fixedCols_ : fixedRows_;
  axis.FirstGridCell = horizontal ? topLeft_.X : topLeft_.Y;
  axis.GridCellCount = horizontal ? colCount_ : rowCount_;
  axis.Extents = horizontal ? &colWidths_ : &rowHeights_;
  axis.DefaultExtent = horizontal ? defaultColWidth_ : defaultRowHeight_;
  axis.FixedBoundary = 0;
  for (int i = 0; i < axis.FixedCellCount; ++i) axis.FixedBoundary += std::max(0, axis.Extent(i)) + axis.EffectiveLineWidth;
}

// Extents below 0 (a schedule grid squeezed below its fixed part) count as 0 here.
namespace {
int Positive(int extent) { return std::max(0, extent); }
}  // namespace

void GridCore::CalcAxis(TGridAxisDrawInfo& axis, int extent) const {
  axis.GridExtent = extent;
  axis.GridBoundary = axis.FullVisBoundary = axis.FixedBoundary;
  axis.LastFullVisibleCell = flavour_.NoneFitsBeforeFirst ? axis.FirstGridCell - 1 : axis.FirstGridCell;
  for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
    axis.GridBoundary += Positive(axis.Extent(i)) + axis.EffectiveLineWidth;
    if (axis.GridBoundary > extent + axis.EffectiveLineWidth) {
      axis.GridBoundary = extent;
      break;
    }
    axis.LastFullVisibleCell = i;
    axis.FullVisBoundary = axis.GridBoundary;
  }
}

TGridDrawInfo GridCore::CalcFixedInfo() const {
  TGridDrawInfo info;
  FillAxis(info.Horz, true);
  FillAxis(info.Vert, false);
  return info;
}

TGridDrawInfo GridCore::CalcDrawInfoXY(int width, int height) const {
  TGridDrawInfo info = CalcFixedInfo();
  CalcAxis(info.Horz, width);
  CalcAxis(info.Vert, height);
  return info;
}

namespace {
int MaxCell(const TGridAxisDrawInfo& axis, int start) {
  int result = start;
  int line = axis.GridExtent + axis.EffectiveLineWidth;
  for (int i = start; i >= axis.FixedCellCount; --i) {
    const int extent = axis.Extent(i);
    if (extent <= 0) continue;
    line -= extent + axis.EffectiveLineWidth;
    if (line < axis.FixedBoundary) {
      if (result == start && axis.Extent(start) <= 0) result = i;
      break;
    }
    result = i;
  }
  return result;
}

int CoordOnAxis(const TGridAxisDrawInfo& axis, int pos) {
  int start = axis.FirstGridCell, stop = axis.GridCellCount - 1, line = axis.FixedBoundary;
  if (pos < axis.FixedBoundary) {
    start = 0;
    stop = axis.FixedCellCount - 1;
    line = 0;
  }
  for (int i = start; i <= stop; ++i) {
    line += Positive(axis.Extent(i)) + axis.EffectiveLineWidth;
    if (pos < line) return i;
  }
  return -1;
}

// Start pixel of a cell; 0 when it lies past the client.
int LinePos(const TGridAxisDrawInfo& axis, int cell) {
  int result = 0, start = 0;
  if (cell >= axis.FixedCellCount) {
    if (cell >= axis.FirstGridCell) result = axis.FixedBoundary;
    start = axis.FirstGridCell;
  }
  for (int i = start; i < cell; ++i) {
    result += Positive(axis.Extent(i)) + axis.EffectiveLineWidth;
    if (result > axis.GridExtent) return 0;
  }
  return result;
}

bool ScreenAxis(const TGridAxisDrawInfo& axis, int min, int max, bool includeLine, int& screenMin, int& screenMax) {
  if (min >= axis.FixedCellCount && min < axis.FirstGridCell) {
    if (max < axis.FirstGridCell) return false;
    min = axis.FirstGridCell;
  }
  if (max > axis.LastFullVisibleCell) {
    max = axis.LastFullVisibleCell;
    if (max < axis.GridCellCount - 1) ++max;
    if (LinePos(axis, max) == 0) --max;
  }
  screenMin = LinePos(axis, min);
  screenMax = LinePos(axis, max);
  if (screenMax == 0)
    screenMax = screenMin + Positive(axis.Extent(min));
  else
    screenMax += Positive(axis.Extent(max));
  if (screenMax > axis.GridExtent) screenMax = axis.GridExtent;
  if (includeLine) screenMax += axis.EffectiveLineWidth;
  return true;
}
}  // namespace

TGridCoord GridCore::CalcMaxTopLeft(TGridCoord coord, const TGridDrawInfo& info) const {
  return {MaxCell(info.Horz, coord.X), MaxCell(info.Vert, coord.Y)};
}

TGridCoord GridCore::CalcCoordFromPoint(int x, int y, const TGridDrawInfo& info) const {
  if (rightToLeft_) x = clientWidth_ - x;
  return {CoordOnAxis(info.Horz, x), CoordOnAxis(info.Vert, y)};
}

TGridCoord GridCore::MouseCoord(int x, int y) const {
  TGridCoord c = CalcCoordFromPoint(x, y, CalcDrawInfo());
  if (c.X == -1 || c.Y == -1) c = {-1, -1};
  return c;
}

Rect GridCore::GridRectToScreenRect(TGridRect rect, bool includeLine, const TGridDrawInfo& info,
                                    bool canvasMirrored) const {
  Rect screen;
  if (rect.Left > rect.Right || rect.Top > rect.Bottom) return screen;
  if (rect.Left > info.Horz.LastFullVisibleCell + 1 || rect.Top > info.Vert.LastFullVisibleCell + 1) return screen;
  if (!ScreenAxis(info.Horz, rect.Left, rect.Right, includeLine, screen.left, screen.right)) return Rect{};
  if (!ScreenAxis(info.Vert, rect.Top, rect.Bottom, includeLine, screen.top, screen.bottom)) return Rect{};
  if (rightToLeft_ && !canvasMirrored) {
    const int left = screen.left;
    screen.left = clientWidth_ - screen.right;
    screen.right = clientWidth_ - left;
  }
  return screen;
}

Rect GridCore::BoxRect(int left, int top, int right, int bottom) const {
  return GridRectToScreenRect({left, top, right, bottom}, false, CalcDrawInfo());
}

std::vector<Rect> GridCore::SelectionStrips(TGridRect oldSelection, TGridRect newSelection) const {
  const TGridDrawInfo info = CalcDrawInfo();
  const Rect a = GridRectToScreenRect(oldSelection, true, info);
  const Rect b = GridRectToScreenRect(newSelection, true, info);
  std::vector<Rect> strips;
  auto empty = [](const Rect& r) { return r.left >= r.right || r.top >= r.bottom; };
  auto add = [&](const Rect& r) {
    if (!empty(r)) strips.push_back(r);
  };
  const Rect in{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
  if (empty(a) || empty(b) || empty(in)) {
    add(a);
    add(b);
    return strips;
  }
  // Only one of the two can reach past each side of the intersection.
  const Rect& left = a.left < b.left ? a : b;
  const Rect& right = a.right > b.right ? a : b;
  const Rect& up = a.top < b.top ? a : b;
  const Rect& down = a.bottom > b.bottom ? a : b;
  add({left.left, left.top, in.left, left.bottom});
  add({in.right, right.top, right.right, right.bottom});
  add({in.left, up.top, in.right, in.top});
  add({in.left, in.bottom, in.right, down.bottom});
  return strips;
}

int GridCore::VisibleColCount() const {
  return CalcDrawInfo().Horz.LastFullVisibleCell - topLeft_.X + 1;
}
int GridCore::VisibleRowCount() const {
  return CalcDrawInfo().Vert.LastFullVisibleCell - topLeft_.Y + 1;
}

// ---- scrolling ----

GridScrollTarget GridCore::ScrollCommand(TScrollBarKind bar, TScrollCode code, int pos, bool useRightToLeft,
                                         int zeroWidth) const {
  const TGridDrawInfo info = CalcDrawInfo();
  const bool horizontal = bar == TScrollBarKind::SB_HORZ;
  const int factor = horizontal && rightToLeft_ && useRightToLeft ? -1 : 1;
  const int lines = flavour_.LineStepsByPos ? pos : 1;
  const bool thumb = code == TScrollCode::SB_THUMBPOSITION ||
                     (code == TScrollCode::SB_THUMBTRACK && Has(goThumbTracking));
  GridScrollTarget target;
  target.TopLeft = topLeft_;
  target.ColOffset = colOffset_;
  if (horizontal && colCount_ == 1) {
    target.Pixel = true;
    const int space = clientWidth_ - info.Horz.FixedBoundary;
    const int maxShift = ColWidth(info.Horz.FirstGridCell) - space;
    int offset = colOffset_;
    switch (code) {
      case TScrollCode::SB_LINEUP: offset -= zeroWidth * lines * factor; break;
      case TScrollCode::SB_LINEDOWN: offset += zeroWidth * lines * factor; break;
      case TScrollCode::SB_PAGEUP: offset -= space * factor; break;
      case TScrollCode::SB_PAGEDOWN: offset += space * factor; break;
      case TScrollCode::SB_BOTTOM: offset = maxShift; break;
      case TScrollCode::SB_TOP: offset = 0; break;
      default:
        if (thumb) offset = rightToLeft_ && useRightToLeft ? maxShift - pos : pos;
    }
    target.ColOffset = std::max(0, std::min(maxShift, offset));
    return target;
  }
  const TGridCoord maxTopLeft = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
  const int min = horizontal ? fixedCols_ : fixedRows_;
  const int max = horizontal ? maxTopLeft.X : maxTopLeft.Y;
  const int first = horizontal ? topLeft_.X : topLeft_.Y;
  const TGridAxisDrawInfo& axis = horizontal ? info.Horz : info.Vert;
  const TGridCoord pageBack = CalcMaxTopLeft(topLeft_, info);
  const int pageUp = std::max(1, first - (horizontal ? pageBack.X : pageBack.Y));
  const int pageDown = std::max(1, axis.LastFullVisibleCell - first);
  auto step = [&](int value) {
    switch (code) {
      case TScrollCode::SB_LINEUP: return value - lines * factor;
      case TScrollCode::SB_LINEDOWN: return value + lines * factor;
      case TScrollCode::SB_PAGEUP: return value - pageUp * factor;
      case TScrollCode::SB_PAGEDOWN: return value + pageDown * factor;
      case TScrollCode::SB_BOTTOM: return max;
      case TScrollCode::SB_TOP: return min;
      default:
        if (!thumb) return value;
        if (factor == -1) return max - MulDiv(pos, max - min, 127);
        return min + MulDiv(pos, max - min, 127);
    }
  };
  int value = first, before = 0;
  do {  // hidden cells are stepped over
    before = value;
    value = step(value);
  } while (value > min && value < max && axis.Extent(value) <= 0 && value != before);
  value = std::max(min, std::min(max, value));
  (horizontal ? target.TopLeft.X : target.TopLeft.Y) = value;
  return target;
}

void GridCore::TopLeftDistance(TGridCoord from, TGridCoord to, const TGridDrawInfo& info, int& dx, int& dy) const {
  auto distance = [](const TGridAxisDrawInfo& axis, int a, int b) {
    int sum = 0;
    for (int i = std::min(a, b); i < std::max(a, b); ++i) sum += Positive(axis.Extent(i)) + axis.EffectiveLineWidth;
    return b > a ? -sum : sum;
  };
  dx = distance(info.Horz, from.X, to.X);
  dy = distance(info.Vert, from.Y, to.Y);
}

int GridCore::ScrollPos(TScrollBarKind bar) const {
  const bool horizontal = bar == TScrollBarKind::SB_HORZ;
  if (horizontal && colCount_ == 1) {
    const int range = ScrollRangeMax(bar, clientWidth_, clientHeight_);
    return rightToLeft_ ? range - colOffset_ : colOffset_;
  }
  const TGridDrawInfo info = CalcDrawInfo();
  const TGridCoord maxTopLeft = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
  const int fixed = horizontal ? fixedCols_ : fixedRows_;
  const int span = (horizontal ? maxTopLeft.X : maxTopLeft.Y) - fixed;
  int position = span <= 0 ? 0 : MulDiv((horizontal ? topLeft_.X : topLeft_.Y) - fixed, 127, span);
  if (horizontal && rightToLeft_) position = 127 - position;
  return position;
}

int GridCore::ScrollRangeMax(TScrollBarKind bar, int width, int height) const {
  if (bar == TScrollBarKind::SB_HORZ) {
    if (colCount_ == 1) return std::max(0, ColWidth(0) - width);
    const TGridDrawInfo info = CalcDrawInfoXY(width, height);
    return CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info).X > fixedCols_ ? 127 : 0;
  }
  const TGridDrawInfo info = CalcDrawInfoXY(width, height);
  return CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info).Y > fixedRows_ ? 127 : 0;
}

// ---- mouse ----

GridSizingHit GridCore::CalcSizingState(int x, int y, bool designing, const TGridDrawInfo& info) const {
  GridSizingHit hit;
  TGridOptions options = options_;
  if (designing) options |= goRowSizing | goColSizing;
  if (!(options & (goRowSizing | goColSizing))) return hit;
  auto axisState = [&](const TGridAxisDrawInfo& axis, int pos, TGridState state) {
    int line = axis.FixedBoundary, range = axis.EffectiveLineWidth, back = 0;
    if (range < 7) {
      range = 7;
      back = (7 - axis.EffectiveLineWidth) / 2;
    }
    for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
      line += Positive(axis.Extent(i));
      if (line > axis.GridBoundary) break;
      if (pos >= line - back && pos <= line - back + range) {
        hit = {state, i, line, line - pos};
        return;
      }
      line += axis.EffectiveLineWidth;
    }
    if (axis.GridBoundary == axis.GridExtent && pos >= axis.GridExtent - back && pos <= axis.GridExtent)
      hit = {state, axis.LastFullVisibleCell + 1, axis.GridExtent, axis.GridExtent - pos};
  };
  const int fixedEnd = info.Horz.FixedBoundary;
  const bool beyondFixedCols = rightToLeft_ ? x < clientWidth_ - fixedEnd : x > fixedEnd;
  const bool withinFixedCols = rightToLeft_ ? x > clientWidth_ - fixedEnd : x < fixedEnd;
  if (beyondFixedCols && (options & goColSizing)) {
    if (y < info.Vert.FixedBoundary) axisState(info.Horz, rightToLeft_ ? clientWidth_ - x : x, TGridState::gsColSizing);
  } else if (y > info.Vert.FixedBoundary && (options & goRowSizing) && withinFixedCols) {
    axisState(info.Vert, y, TGridState::gsRowSizing);
  }
  return hit;
}

int GridCore::SizeFromSizingPos(bool rows, int index, int pos, const TGridDrawInfo& info) const {
  const TGridAxisDrawInfo& axis = rows ? info.Vert : info.Horz;
  int start = axis.FixedBoundary;
  for (int i = axis.FirstGridCell; i < index; ++i) start += Positive(axis.Extent(i)) + axis.EffectiveLineWidth;
  return pos - start;
}

TGridCoord GridCore::TimedScrollAnchor(TGridScrollDirection directions) const {
  TGridCoord anchor = anchor_;
  if ((directions & sdLeft) && anchor_.X > fixedCols_) --anchor.X;
  if ((directions & sdRight) && anchor_.X < colCount_ - 1) ++anchor.X;
  if ((directions & sdUp) && anchor_.Y > fixedRows_) --anchor.Y;
  if ((directions & sdDown) && anchor_.Y < rowCount_ - 1) ++anchor.Y;
  return anchor;
}

TGridScrollDirection GridCore::ScrollDirections(int x, int y, const TGridDrawInfo& info) const {
  TGridScrollDirection directions = 0;
  if (!rightToLeft_) {
    if (x < info.Horz.FixedBoundary) directions |= sdLeft;
    else if (x > info.Horz.FullVisBoundary) directions |= sdRight;
  } else {
    if (x < clientWidth_ - info.Horz.FullVisBoundary) directions |= sdRight;
    else if (x > clientWidth_ - info.Horz.FixedBoundary) directions |= sdLeft;
  }
  if (y < info.Vert.FixedBoundary) directions |= sdUp;
  else if (y > info.Vert.FullVisBoundary) directions |= sdDown;
  return directions;
}

// ---- keyboard ----

GridKeyMove GridCore::KeyMove(GridKey key, bool shift, bool ctrl, bool alt, const TGridDrawInfo& info) const {
  GridKeyMove move;
  TGridCoord cur = current_, top = topLeft_;
  const int pageWidth = std::max(1, info.Horz.LastFullVisibleCell - topLeft_.X);
  const int pageHeight = std::max(1, info.Vert.LastFullVisibleCell - topLeft_.Y);
  const int factor = rightToLeft_ ? -1 : 1;
  const bool rowSelect = Has(goRowSelect);
  if (ctrl) {
    switch (key) {
      case GridKey::Up: --top.Y; break;
      case GridKey::Down: ++top.Y; break;
      case GridKey::Left:
      case GridKey::Right:
        if (!rowSelect) {
          const int delta = (key == GridKey::Left ? -1 : 1) * pageWidth * factor;
          cur.X += delta;
          top.X += delta;
        }
        break;
      case GridKey::PageUp: cur.Y = topLeft_.Y; break;
      case GridKey::PageDown: cur.Y = info.Vert.LastFullVisibleCell; break;
      case GridKey::Home:
        cur = {fixedCols_, fixedRows_};
        move.RepaintAll = rightToLeft_;
        break;
      case GridKey::End:
        cur = {colCount_ - 1, rowCount_ - 1};
        move.RepaintAll = rightToLeft_;
        break;
      default: break;
    }
  } else {
    switch (key) {
      case GridKey::Up: --cur.Y; break;
      case GridKey::Down: ++cur.Y; break;
      case GridKey::Left:
      case GridKey::Right: {
        const int delta = (key == GridKey::Left ? -1 : 1) * factor;
        (rowSelect ? cur.Y : cur.X) += delta;
        break;
      }
      case GridKey::PageUp:
        cur.Y -= pageHeight;
        top.Y -= pageHeight;
        break;
      case GridKey::PageDown:
        cur.Y += pageHeight;
        top.Y += pageHeight;
        break;
      case GridKey::Home: (rowSelect ? cur.Y : cur.X) = rowSelect ? fixedRows_ : fixedCols_; break;
      case GridKey::End: (rowSelect ? cur.Y : cur.X) = rowSelect ? rowCount_ - 1 : colCount_ - 1; break;
      case GridKey::Tab:
        if (!alt) {
          bool back = shift;
          do {
            if (back) {
              if (--cur.X < fixedCols_) {
                cur.X = colCount_ - 1;
                if (--cur.Y < fixedRows_) cur.Y = rowCount_ - 1;
              }
              back = shift = false;  // later steps go forward, the anchor follows
            } else if (++cur.X >= colCount_) {
              cur.X = fixedCols_;
              if (++cur.Y >= rowCount_) cur.Y = fixedRows_;
            }
          } while (!TabStop(cur.X) && cur.X != current_.X);
        }
        break;
      case GridKey::F2: move.EditorMode = true; break;
      case GridKey::Escape: move.CancelEdit = flavour_.EscapeCancels; break;
      default: break;
    }
  }
  const TGridCoord maxTopLeft = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
  auto restrict = [](int v, int lo, int hi) { return v > hi ? hi : (v < lo ? lo : v); };
  move.TopLeft = {restrict(top.X, fixedCols_, maxTopLeft.X), restrict(top.Y, fixedRows_, maxTopLeft.Y)};
  move.Current = {restrict(cur.X, fixedCols_, colCount_ - 1), restrict(cur.Y, fixedRows_, rowCount_ - 1)};
  move.MoveAnchor = !shift;
  return move;
}

void GridCore::ShareExtents(ExtentArray& extents, int count, int fixedCount, int defaultExtent, int available,
                            int lineWidth) {
  const int n = count - fixedCount;
  if (n <= 0) return;
  if (!extents.Present()) extents.Resize(count, defaultExtent);
  const int base = available / n;
  int remainder = available % n;
  for (int i = fixedCount; i < count; ++i) {
    int extent = base;
    if (remainder > 0) {
      ++extent;
      --remainder;
    }
    extents[i] = extent - lineWidth;
  }
}

}  // namespace korvane::components
