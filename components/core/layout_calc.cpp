// The arithmetic of the layout: how groups measure and place their children,
// how spare room is shared, and how much room borders, spacing and captions
// take in each look. Sizes near the "largest" probe are summed in 64 bits.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "components/core/layout_area_model.h"
#include "components/core/layout_model.h"

namespace korvane::components {

namespace {

using i64 = std::int64_t;

int Fit32(i64 v) {
  return static_cast<int>(std::clamp<i64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

i64 WidthOf(const Rect& r) { return static_cast<i64>(r.right) - r.left; }
i64 HeightOf(const Rect& r) { return static_cast<i64>(r.bottom) - r.top; }

Rect SizedRect(i64 left, i64 top, i64 width, i64 height) {
  return {Fit32(left), Fit32(top), Fit32(left + width), Fit32(top + height)};
}

int FrameX() { return CurrentUiMetrics().FrameSize; }
int FrameY() { return CurrentUiMetrics().FrameSize; }

int TextHeightOf(TWBLayoutContainer& c, const char* sample) {
  return c.Area() ? c.Area()->Canvas().TextExtent(sample).cy : 0;
}

bool Ctl3DOf(TWBLayoutContainer& c) { return c.Area() ? c.Area()->Ctl3D() : true; }

// Grows entries towards their maximum: the remainder pixels go one each to the
// first entries that can still grow; stops when a pass changes nothing.
template <typename Extent, typename Limit, typename Eligible>
void ShareOut(std::vector<TWBLayoutVisibleEntry>& entries, i64 available, i64& content, Extent extent, Limit limit,
              Eligible eligible) {
  i64 count = 0;
  for (auto& e : entries)
    if (eligible(e)) ++count;
  if (count == 0) return;
  bool first = true;
  i64 previous = 0;
  for (;;) {
    const i64 d = available - content;
    if (d <= 0 || (!first && d == previous)) break;
    first = false;
    previous = d;
    const i64 q = d / count;
    i64 r = d % count;
    for (auto& e : entries) {
      if (!eligible(e)) continue;
      int& size = extent(e);
      const i64 grown = std::min<i64>(size + q + (r > 0 ? 1 : 0), limit(e));
      if (grown > size) {
        content += grown - size;
        size = static_cast<int>(grown);
        r = std::max<i64>(r - 1, 0);
      }
    }
  }
}

bool IsStretchable(TWBLayoutStretch s) { return s == wblsAutomatic || s == wblsHorizontal || s == wblsBoth; }

}  // namespace

// ---- style metrics ----------------------------------------------------------

void TWBLayoutStyleSettings::GetGroupBorders(TWBLayoutGroup& group, Rect& borders) const {
  borders = {};
  TWBLayoutStyle style = style_;
  if (style == wblsCustom) {
    if (!painter_) return;
    style = painter_->FireGetGroupBorders(group, borders);
    if (style == wblsCustom) return;
    borders = {};
  }
  if (!group.ShowBorder()) return;
  const bool ctl3d = Ctl3DOf(group);
  const int side = ctl3d ? 2 : 1;
  switch (style) {
    case wblsTight:
      borders = {side, side, side, side};
      if (group.CaptionShown()) borders.top += TextHeightOf(group, "0");
      break;
    case wblsOffice:
      borders.top = TextHeightOf(group, "0") + (ctl3d ? 1 : 0) + 1;
      break;
    case wblsPanel: {
      const int edge = CurrentUiMetrics().EdgeSize;
      borders = {edge, edge, edge, edge};
      if (group.CaptionShown()) borders.top += TextHeightOf(group, "gM");
      break;
    }
    case wblsSmooth:
      borders = {side + 5, side + TextHeightOf(group, "0"), side + 5, side + 5};
      break;
    default:
      borders = {side, side + TextHeightOf(group, "0"), side, side};
      break;
  }
}

void TWBLayoutStyleSettings::GetContainerSpacing(TWBLayoutGroup& group, TWBLayoutContainer& child,
                                                 TWBLayoutContainerPositions position, Rect& spacing) const {
  spacing = {};
  if (style_ == wblsCustom) {
    if (!painter_) return;
    if (painter_->FireGetContainerSpacing(group, child, position, spacing) == wblsCustom) return;
    spacing = {};
  }
  const bool inner = !group.ShowBorder() && !group.IsRoot();
  TWBLayoutOffsets& s = group.Spacing();
  const int left = s.Left() ? s.Left() : FrameX();
  const int right = s.Right() ? s.Right() : FrameX();
  const int top = s.Top() ? s.Top() : FrameY();
  const int bottom = s.Bottom() ? s.Bottom() : FrameY();
  const bool first = position & wblipFirst;
  const bool last = position & wblipLast;
  if (group.LayoutDirection() == wbldVertical) {
    if (!inner) {
      spacing.left = left;
      spacing.right = right;
    }
    if (!(first && inner)) spacing.top = top;
    if (last && !inner) spacing.bottom = bottom;
  } else {
    if (!inner) {
      spacing.top = top;
      spacing.bottom = bottom;
    }
    if (!(first && inner)) spacing.left = left;
    if (last && !inner) spacing.right = right;
  }
}

void TWBLayoutStyleSettings::GetItemBorders(TWBLayoutCustomItem& item, TWBLayoutContainerPositions position,
                                            Rect& borders) const {
  borders = {};
  if (style_ == wblsCustom) {
    if (!painter_) return;
    if (painter_->FireGetItemBorders(item, position, borders) == wblsCustom) return;
    borders = {};
  }
  if (!item.CaptionShown()) return;
  LSize caption{-1, -1};
  if (TWBLayoutGroup* group = FindCaptionGroup(&item, nullptr)) caption = group->GetCaptionSize(item, position);
  if (caption == LSize{-1, -1}) {
    if (!item.Area()) return;
    caption = item.LayoutCaptionSize(item.Area()->Canvas());
  }
  switch (item.CaptionOptions().Layout()) {
    case wblclLeft: borders.left = caption.cx + 2 * FrameX(); break;
    case wblclRight: borders.right = caption.cx + 2 * FrameX(); break;
    case wblclTop: borders.top = caption.cy + 2 * FrameY(); break;
    case wblclBottom: borders.bottom = caption.cy + 2 * FrameY(); break;
  }
}

TWBLayoutStyle TWBLayoutStyleSettings::PaintStyleForGroup(TWBLayoutGroup&, TWBLayoutContainerPositions) const {
  if (style_ == wblsCustom && painter_) return painter_->PaintGroupStyle();
  return style_;
}

TWBLayoutStyle TWBLayoutStyleSettings::PaintStyleForItem(TWBLayoutCustomItem&, TWBLayoutContainerPositions) const {
  if (style_ == wblsCustom && painter_) return painter_->PaintItemStyle();
  return style_;
}

// ---- visible children -------------------------------------------------------

void TWBLayoutGroup::BuildVisibleList() {
  visibleList_ = std::make_unique<std::vector<TWBLayoutVisibleEntry>>();
  auto& list = *visibleList_;
  const int count = GetContainerCount();
  for (int i = 0; i < count; ++i) {
    TWBLayoutContainer* child = GetContainer(i);
    if (!child->Participates()) continue;
    TWBLayoutVisibleEntry e;
    e.Container = child;
    list.push_back(e);
  }
  // A borderless group marks its neighbours, for the painter events.
  for (std::size_t k = 0; k < list.size(); ++k) {
    auto* group = dynamic_cast<TWBLayoutGroup*>(list[k].Container);
    if (!group || group->ShowBorder()) continue;
    if (k > 0) list[k - 1].Position |= wblipNextHidden;
    if (k + 1 < list.size()) list[k + 1].Position |= wblipPreviousHidden;
  }
  if (!list.empty()) {
    list.front().Position |= wblipFirst;
    list.back().Position |= wblipLast;
    if (list.size() == 2) {
      list.front().Position |= wblipOfTwo;
      list.back().Position |= wblipOfTwo;
    }
  }
}

const std::vector<TWBLayoutVisibleEntry>& TWBLayoutGroup::GetVisibleContainers() {
  if (!visibleList_) BuildVisibleList();
  ++visibleLocks_;
  return *visibleList_;
}

void TWBLayoutGroup::ReleaseVisibleContainers() {
  if (visibleLocks_ > 0) --visibleLocks_;
  if (visibleLocks_ == 0) visibleList_.reset();
}

// ---- group layout -----------------------------------------------------------

struct TWBLayoutGroup::Frame {
  Rect c;     // the offered rectangle within the group's limits
  Rect b;     // borders
  i64 oh = 0, ov = 0;  // overheads across and down
  i64 aw = 0, ah = 0;  // inner room
  i64 cw = 0, ch = 0;  // content
};

TWBLayoutGroup::Frame TWBLayoutGroup::BeginLayout(const Rect& r) {
  Frame f;
  i64 w = WidthOf(r);
  if (constraints_.MaxWidth() != 0 && constraints_.MaxWidth() < w) w = constraints_.MaxWidth();
  else if (constraints_.MinWidth() != 0 && constraints_.MinWidth() > w) w = constraints_.MinWidth();
  i64 h = HeightOf(r);
  if (constraints_.MaxHeight() != 0 && constraints_.MaxHeight() < h) h = constraints_.MaxHeight();
  else if (constraints_.MinHeight() != 0 && constraints_.MinHeight() > h) h = constraints_.MinHeight();
  f.c = SizedRect(r.left, r.top, w, h);
  Style().GetGroupBorders(*this, f.b);
  f.oh = static_cast<i64>(f.b.left) + f.b.right + Offsets().Left() + Offsets().Right();
  f.ov = static_cast<i64>(f.b.top) + f.b.bottom + Offsets().Top() + Offsets().Bottom();
  f.aw = std::max<i64>(w - f.oh, 0);
  f.ah = std::max<i64>(h - f.ov, 0);
  return f;
}

LSize TWBLayoutGroup::Layout(const Rect& r, TWBLayoutFlags flags, TWBLayoutContainerPositions position) {
  return direction_ == wbldVertical ? VerticalLayout(r, flags, position) : HorizontalLayout(r, flags, position);
}

namespace {
// Holds one lock on a group's visible-children list for a scope.
class VisibleLock {
 public:
  explicit VisibleLock(TWBLayoutGroup& g) : g_(g), list_(const_cast<std::vector<TWBLayoutVisibleEntry>&>(g.GetVisibleContainers())) {}
  ~VisibleLock() { g_.ReleaseVisibleContainers(); }
  VisibleLock(const VisibleLock&) = delete;
  VisibleLock& operator=(const VisibleLock&) = delete;
  std::vector<TWBLayoutVisibleEntry>& List() { return list_; }

 private:
  TWBLayoutGroup& g_;
  std::vector<TWBLayoutVisibleEntry>& list_;
};

void Store(TWBLayoutVisibleEntry& e, LSize s) {
  e.Width = s.cx;
  e.Height = s.cy;
}
}  // namespace

LSize TWBLayoutGroup::VerticalLayout(const Rect& r, TWBLayoutFlags flags, TWBLayoutContainerPositions) {
  VisibleLock lock(*this);
  auto& entries = lock.List();
  Frame f = BeginLayout(r);
  const TWBLayoutFlags childFlags = wblfLayoutVertical;
  if (!entries.empty()) {
    for (auto& e : entries) {
      Style().GetContainerSpacing(*this, *e.Container, e.Position, e.Spacing);
      const TWBLayoutGrow grow = e.Container->GrowParent();
      const i64 offered = (grow == wblgVertical || grow == wblgNone)
                              ? 0
                              : std::max<i64>(0, f.aw - e.Spacing.left - e.Spacing.right);
      Store(e, e.Container->Layout(SizedRect(0, 0, offered, 0), childFlags, e.Position));
    }
    i64 column = 0;
    for (auto& e : entries)
      column = std::max<i64>(column, static_cast<i64>(e.Width) + e.Spacing.left + e.Spacing.right);
    for (auto& e : entries) {
      const i64 c = column - e.Spacing.left - e.Spacing.right;
      if (e.Width < c) Store(e, e.Container->Layout(SizedRect(0, 0, c, 0), childFlags, e.Position));
      const LSize most = e.Container->Layout(SizedRect(0, 0, c, LayoutLargest), childFlags, e.Position);
      e.MaxWidth = most.cx;
      e.MaxHeight = most.cy;
      f.cw = std::max<i64>(f.cw, static_cast<i64>(e.Width) + e.Spacing.left + e.Spacing.right);
      f.ch += static_cast<i64>(e.Height) + e.Spacing.top + e.Spacing.bottom;
    }
    ShareOut(
        entries, f.ah, f.ch, [](TWBLayoutVisibleEntry& e) -> int& { return e.Height; },
        [](TWBLayoutVisibleEntry& e) { return static_cast<i64>(e.MaxHeight); },
        [](TWBLayoutVisibleEntry&) { return true; });
  }
  return FinishLayout(r, f, flags, true);
}

LSize TWBLayoutGroup::HorizontalLayout(const Rect& r, TWBLayoutFlags flags, TWBLayoutContainerPositions) {
  VisibleLock lock(*this);
  auto& entries = lock.List();
  Frame f = BeginLayout(r);
  const TWBLayoutFlags childFlags = wblfLayoutHorizontal;
  if (!entries.empty()) {
    for (auto& e : entries) {
      Style().GetContainerSpacing(*this, *e.Container, e.Position, e.Spacing);
      Store(e, e.Container->Layout(Rect{0, 0, 0, 0}, childFlags, e.Position));
      if (IsStretchable(e.Container->Stretch())) {
        const LSize most = e.Container->Layout(Rect{0, 0, LayoutLargest, 0}, childFlags, e.Position);
        e.MaxWidth = most.cx;
        e.MaxHeight = most.cy;
      } else {
        e.MaxWidth = e.Width;
        e.MaxHeight = e.Height;
      }
      f.cw += static_cast<i64>(e.Width) + e.Spacing.left + e.Spacing.right;
    }
    ShareOut(
        entries, f.aw, f.cw, [](TWBLayoutVisibleEntry& e) -> int& { return e.Width; },
        [](TWBLayoutVisibleEntry& e) { return static_cast<i64>(e.MaxWidth); },
        [](TWBLayoutVisibleEntry& e) { return IsStretchable(e.Container->Stretch()); });
    i64 row = f.ah;
    for (auto& e : entries) {
      const i64 v = static_cast<i64>(e.Spacing.top) + e.Spacing.bottom;
      const TWBLayoutGrow grow = e.Container->GrowParent();
      const i64 offered = (grow == wblgHorizontal || grow == wblgNone) ? 0 : std::max<i64>(0, row - v);
      Store(e, e.Container->Layout(SizedRect(0, 0, e.Width, offered), childFlags, e.Position));
      if (e.Height > row - v) row = e.Height + v;
      f.ch = std::max<i64>(f.ch, e.Height + v);
    }
    for (auto& e : entries) {
      const i64 h = std::max<i64>(0, f.ch - e.Spacing.top - e.Spacing.bottom);
      Store(e, e.Container->Layout(SizedRect(0, 0, e.Width, h), childFlags, e.Position));
    }
  }
  return FinishLayout(r, f, flags, false);
}

LSize TWBLayoutGroup::FinishLayout(const Rect& r, Frame& f, TWBLayoutFlags flags, bool vertical) {
  i64 cx = f.cw + f.oh;
  i64 cy = f.ch + f.ov;
  TWBLayoutStretch stretch = Stretch() == wblsAutomatic ? wblsNone : Stretch();
  if (stretch != wblsNone) {
    if (stretch == wblsHorizontal || stretch == wblsBoth) cx = std::max(cx, WidthOf(r));
    if (stretch == wblsVertical || stretch == wblsBoth) cy = std::max(cy, HeightOf(r));
    auto& k = constraints_;
    if (k.MinWidth() != 0 && cx < k.MinWidth()) cx = k.MinWidth();
    else if (k.MaxWidth() != 0 && cx > k.MaxWidth() && f.cw + f.oh < k.MaxWidth()) cx = k.MaxWidth();
    if (k.MinHeight() != 0 && cy < k.MinHeight()) cy = k.MinHeight();
    else if (k.MaxHeight() != 0 && cy > k.MaxHeight() && f.ch + f.ov < k.MaxHeight()) cy = k.MaxHeight();
  }
  const LSize size{Fit32(cx), Fit32(cy)};
  const Rect c = SizedRect(f.c.left, f.c.top, cx, cy);
  if (flags & wblfPosition) {
    const TWBLayoutFlags childFlags = (vertical ? wblfLayoutVertical : wblfLayoutHorizontal) | wblfPosition;
    const i64 iw = cx - f.oh;
    const i64 ih = cy - f.ov;
    i64 y0 = 0;
    switch (justifyVert_) {
      case wblvaTop: y0 = static_cast<i64>(c.top) + f.b.top + Offsets().Top(); break;
      case wblvaBottom: y0 = static_cast<i64>(c.bottom) - f.b.bottom - Offsets().Bottom() - f.ch; break;
      case wblvaCenter: y0 = static_cast<i64>(c.top) + f.b.top + Offsets().Top() + ih / 2 - f.ch / 2; break;
    }
    i64 x0 = 0;
    switch (justifyHorz_) {
      case wblhaLeft: x0 = static_cast<i64>(c.left) + f.b.left + Offsets().Left(); break;
      case wblhaRight: x0 = static_cast<i64>(c.right) - f.b.right - Offsets().Right() - f.cw; break;
      case wblhaCenter: x0 = static_cast<i64>(c.left) + f.b.left + Offsets().Left() + iw / 2 - f.cw / 2; break;
    }
    if (visibleList_) {
      for (auto& e : *visibleList_) {
        i64 x = 0, y = 0;
        if (vertical) {
          switch (e.Container->AlignHorz()) {
            case wblhaLeft: x = x0 + e.Spacing.left; break;
            case wblhaRight: x = x0 + iw - e.Spacing.right - e.Width; break;
            case wblhaCenter: x = x0 + iw / 2 - e.Width / 2; break;
          }
          y = y0 + e.Spacing.top;
          e.Container->Layout(SizedRect(x, y, e.Width, e.Height), childFlags, e.Position);
          y0 += static_cast<i64>(e.Height) + e.Spacing.top + e.Spacing.bottom;
        } else {
          switch (e.Container->AlignVert()) {
            case wblvaTop: y = y0 + e.Spacing.top; break;
            case wblvaBottom: y = y0 + ih - e.Spacing.bottom - e.Height; break;
            case wblvaCenter: y = y0 + ih / 2 - e.Height / 2; break;
          }
          x = x0 + e.Spacing.left;
          e.Container->Layout(SizedRect(x, y, e.Width, e.Height), childFlags, e.Position);
          x0 += static_cast<i64>(e.Width) + e.Spacing.left + e.Spacing.right;
        }
      }
    }
    SetBounds(c.left, c.top, size.cx, size.cy);
  }
  return size;
}

// ---- captions ---------------------------------------------------------------

LSize TWBLayoutGroup::LayoutCaptionSize(ILayoutCanvas& canvas) {
  LSize size;
  VisibleLock lock(*this);
  for (auto& e : lock.List()) {
    LSize s;
    auto* group = dynamic_cast<TWBLayoutGroup*>(e.Container);
    if (!group || !group->IsCaptionContainer()) s = e.Container->LayoutCaptionSize(canvas);
    size.cx = std::max(size.cx, s.cx);
    size.cy = std::max(size.cy, s.cy);
    if (direction_ == wbldHorizontal) break;
  }
  return size;
}

LSize TWBLayoutGroup::GetCaptionSize(TWBLayoutCustomItem& item, TWBLayoutContainerPositions position) {
  auto* parent = dynamic_cast<TWBLayoutGroup*>(item.ParentContainer());
  if (!parent) return {-1, -1};
  if (parent->LayoutDirection() == wbldHorizontal) {
    if (!(position & wblipFirst)) return {-1, -1};
    TWBLayoutGroup* from = parent;
    for (;;) {
      auto* up = dynamic_cast<TWBLayoutGroup*>(from->Parent());
      if (!up) return {-1, -1};
      if (up->LayoutDirection() == wbldVertical) break;
      TWBLayoutContainer* firstVisible = nullptr;
      for (int i = 0; i < up->GetContainerCount() && !firstVisible; ++i)
        if (up->GetContainer(i)->Participates()) firstVisible = up->GetContainer(i);
      if (firstVisible != from) return {-1, -1};
      from = up;
    }
  }
  if (captionSize_ == LSize{-1, -1} && Area()) captionSize_ = LayoutCaptionSize(Area()->Canvas());
  return captionSize_;
}

// ---- items ------------------------------------------------------------------

LSize TWBLayoutCustomItem::LayoutCaptionSize(ILayoutCanvas& canvas) {
  if (!CaptionShown()) return {};
  LSize s = canvas.TextExtent(Caption());
  auto& o = CaptionOptions().Offsets();
  return {s.cx + o.Left() + o.Right(), s.cy + o.Top() + o.Bottom()};
}

void TWBLayoutCustomItem::GetControlConstraints(TWBLayoutSizeConstraints& c) {
  c = {};
  if (!control_) return;
  if (constraints_.Enabled()) {
    c.MinHeight = constraints_.MinHeight();
    c.MinWidth = constraints_.MinWidth();
    c.MaxHeight = constraints_.MaxHeight();
    c.MaxWidth = constraints_.MaxWidth();
  } else {
    c = control_->OwnConstraints();
  }
  const TWBLayoutStretch stretch = Stretch() == wblsAutomatic ? wblsBoth : Stretch();
  const Rect bounds = control_->BoundsRect();
  if (control_->FixedWidth() || (stretch != wblsHorizontal && stretch != wblsBoth)) {
    c.MinWidth = c.MaxWidth = bounds.Width();
  } else if (c.MaxWidth == 0) {
    c.MaxWidth = LayoutLargest;
  }
  if (control_->FixedHeight() || (stretch != wblsVertical && stretch != wblsBoth)) {
    c.MinHeight = c.MaxHeight = bounds.Height();
  } else if (c.MaxHeight == 0) {
    c.MaxHeight = LayoutLargest;
  }
}

LSize TWBLayoutCustomItem::AdjustControlSize(LSize size, const TWBLayoutSizeConstraints&, TWBLayoutFlags,
                                             TWBLayoutContainerPositions) {
  return size;
}

LSize TWBLayoutCustomItem::Layout(const Rect& r, TWBLayoutFlags flags, TWBLayoutContainerPositions position) {
  Rect b;
  Style().GetItemBorders(*this, position, b);
  const i64 leadX = static_cast<i64>(Offsets().Left()) + b.left;
  const i64 leadY = static_cast<i64>(Offsets().Top()) + b.top;
  i64 cx = leadX + Offsets().Right() + b.right;
  i64 cy = leadY + Offsets().Bottom() + b.bottom;
  if (control_) {
    TWBLayoutSizeConstraints l;
    GetControlConstraints(l);
    const i64 w = std::min<i64>(std::max<i64>(WidthOf(r) - cx, l.MinWidth), l.MaxWidth);
    const i64 h = std::min<i64>(std::max<i64>(HeightOf(r) - cy, l.MinHeight), l.MaxHeight);
    const LSize control = AdjustControlSize({Fit32(w), Fit32(h)}, l, flags, position);
    cx += control.cx;
    cy += control.cy;
    if (flags & wblfPosition)
      control_->SetBounds(Fit32(r.left + leadX), Fit32(r.top + leadY), control.cx, control.cy);
  }
  const LSize size{Fit32(cx), Fit32(cy)};
  if (flags & wblfPosition) SetBounds(r.left, r.top, size.cx, size.cy);
  return size;
}

LSize TWBLayoutLabelItem::AdjustControlSize(LSize size, const TWBLayoutSizeConstraints&, TWBLayoutFlags,
                                            TWBLayoutContainerPositions) {
  ILayoutControl* control = Control();
  const LayoutLabelFacts* label = control ? control->Label() : nullptr;
  if (!label || Stretch() != wblsAutomatic) return size;
  ILayoutCanvas* canvas = control->OwnCanvas();
  if (!canvas && Area()) canvas = &Area()->Canvas();
  if (!canvas) return size;
  std::string text = label->Text;
  if (text.empty() || (label->ShowAccelChar && text == "&")) text += ' ';
  unsigned format = ILayoutCanvas::ExpandTabs;
  if (label->WordWrap) format |= ILayoutCanvas::WordBreak;
  if (!label->ShowAccelChar) format |= ILayoutCanvas::NoPrefix;
  const LSize measured = canvas->MeasureText(text, std::max(size.cx, canvas->AverageCharWidth()), size.cy, format);
  return {std::max(measured.cx, size.cx), measured.cy};
}

}  // namespace korvane::components
