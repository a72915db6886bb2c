#include "components/layout/layout_painter.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include "components/base/edge_painter.h"
#include "components/layout/layout_area.h"

namespace korvane::components {

TWBLayoutAreaPainter::TWBLayoutAreaPainter(QObject* parent) : QObject(parent) {}
TWBLayoutAreaPainter::~TWBLayoutAreaPainter() = default;

void TWBLayoutAreaPainter::SetPaintGroup(PaintGroupEvent e) {
  onPaintGroup_ = std::move(e);
  Changed();
}

void TWBLayoutAreaPainter::SetPaintItem(PaintItemEvent e) {
  onPaintItem_ = std::move(e);
  Changed();
}

TWBLayoutStyle TWBLayoutAreaPainter::FirePaintGroup(QPainter& painter, TWBLayoutGroup& group,
                                                    TWBLayoutContainerPositions position) {
  if (!onPaintGroup_) return Style();
  onPaintGroup_(this, dynamic_cast<TWBLayoutArea*>(group.Area()), painter, &group, position);
  return wblsCustom;
}

TWBLayoutStyle TWBLayoutAreaPainter::FirePaintItem(QPainter& painter, TWBLayoutCustomItem& item,
                                                   TWBLayoutContainerPositions position) {
  if (!onPaintItem_) return Style();
  onPaintItem_(this, dynamic_cast<TWBLayoutArea*>(item.Area()), painter, &item, position);
  return wblsCustom;
}

namespace {

QColor Colour(TColor c, const QWidget& w) { return EdgePainter::ColorOf(c, w.palette()); }

// A one-pixel frame inside r (right and bottom exclusive).
void FrameRect(QPainter& p, const QRect& r, const QColor& c) {
  if (r.width() <= 0 || r.height() <= 0) return;
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

// The caption: its text cells filled with the container's colour (unless
// transparent), once in the font colour, or embossed when disabled.
void DrawCaption(QPainter& p, TWBLayoutArea& area, TWBLayoutContainer& c, const QRect& r, int flags,
                 const QString& text) {
  const QWidget& w = *area.Surface();
  const TColor back = GetContainerColor(&c);
  if (back != clNone) {
    const QRect used = p.fontMetrics().boundingRect(r, flags, text);
    p.fillRect(used.intersected(r), Colour(back, w));
  }
  if (IsContainerEnabled(&c)) {
    p.setPen(w.palette().color(QPalette::WindowText));
    p.drawText(r, flags, text);
    return;
  }
  p.setPen(Colour(clBtnHighlight, w));
  p.drawText(r.translated(1, 1), flags, text);
  p.setPen(Colour(clBtnShadow, w));
  p.drawText(r, flags, text);
}

int SingleLine(TWBLayoutArea& area, int horizontal) {
  int flags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignAbsolute | horizontal;
  if (area.RightToLeft() && (horizontal & Qt::AlignLeft)) flags = (flags & ~Qt::AlignLeft) | Qt::AlignRight;
  return flags;
}

void FillGroup(QPainter& p, TWBLayoutArea& area, TWBLayoutGroup& g) {
  p.setFont(area.Surface()->font());
  if (g.Color() != clNone) p.fillRect(QRect(0, 0, g.Width(), g.Height()), Colour(g.Color(), *area.Surface()));
}

// The etched frame of the standard and tight looks, from R = (0, top, W, H).
void EtchedFrame(QPainter& p, TWBLayoutArea& area, QRect r) {
  const QWidget& w = *area.Surface();
  if (area.Ctl3D()) {
    r.setLeft(r.left() + 1);
    r.setTop(r.top() + 1);
    FrameRect(p, r, Colour(clBtnHighlight, w));
    r.translate(-1, -1);
    FrameRect(p, r, Colour(clBtnShadow, w));
  } else {
    FrameRect(p, r, Colour(clWindowFrame, w));
  }
}

void FramedCaption(QPainter& p, TWBLayoutArea& area, TWBLayoutGroup& g, int right, int h, int inset,
                   const QString& text) {
  const int width = p.fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')));
  const QRect r = area.RightToLeft() ? QRect(QPoint(right - width - inset, 0), QPoint(right - 1, h - 1))
                                     : QRect(QPoint(inset, 0), QPoint(right - 1, h - 1));
  // The rectangle already sits at the reading side's end.
  DrawCaption(p, area, g, r, Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignTop,
              text);
}

void StandardGroup(QPainter& p, TWBLayoutArea& area, TWBLayoutGroup& g, bool tight) {
  FillGroup(p, area, g);
  if (!g.ShowBorder()) return;
  const int h = p.fontMetrics().height();
  const bool caption = g.CaptionShown();
  const int top = tight && !caption ? 0 : h / 2 - 1;
  EtchedFrame(p, area, QRect(0, top, g.Width(), g.Height() - top));
  if (caption) FramedCaption(p, area, g, g.Width(), h, 8, QString::fromStdString(g.Caption()));
}

void OfficeGroup(QPainter& p, TWBLayoutArea& area, TWBLayoutGroup& g) {
  FillGroup(p, area, g);
  if (!g.ShowBorder()) return;
  const QWidget& w = *area.Surface();
  const int h = p.fontMetrics().height();
  const QString text = QString::fromStdString(g.Caption());
  const int tw = g.CaptionShown() ? p.fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) : 0;
  const int y = (h + 2) / 2;
  QColor pen = Colour(clWindowFrame, w);
  if (area.Ctl3D()) {
    p.fillRect(QRect(tw + 3, y - 1, g.Width() - tw - 3, 1), Colour(clBtnShadow, w));
    pen = Colour(clBtnHighlight, w);
  }
  p.fillRect(QRect(tw + 3, y, g.Width() - tw - 3, 1), pen);
  if (!g.CaptionShown()) return;
  const QRect r = area.RightToLeft() ? QRect(g.Width() - tw, 0, tw, h) : QRect(0, 0, g.Width(), h);
  DrawCaption(p, area, g, r, SingleLine(area, Qt::AlignLeft | Qt::AlignTop), text);
}

void PanelGroup(QPainter& p, TWBLayoutArea& area, TWBLayoutGroup& g) {
  FillGroup(p, area, g);
  if (!g.ShowBorder()) return;
  QRect r(0, 0, g.Width(), g.Height());
  EdgePainter::DrawEdge(p, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST, area.Surface()->palette());
  if (!g.CaptionShown()) return;
  r.setLeft(r.left() + 2);
  DrawCaption(p, area, g, r, Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignTop,
              QString::fromStdString(g.Caption()));
}

void SmoothGroup(QPainter& p, TWBLayoutArea& area, TWBLayoutGroup& g) {
  FillGroup(p, area, g);
  if (!g.ShowBorder()) return;
  const QWidget& w = *area.Surface();
  const int h = p.fontMetrics().height();
  QRect r(QPoint(0, h / 2 - 1), QPoint(g.Width() - 1, g.Height() - 1));
  p.setBrush(Qt::NoBrush);
  auto round = [&](const QRect& box, const QColor& c) {
    p.setPen(QPen(c, 1));
    p.drawRoundedRect(QRectF(box).adjusted(0, 0, -1, -1), 4, 4);
  };
  if (area.Ctl3D()) {
    r.setLeft(r.left() + 1);
    r.setTop(h / 2);
    round(r, Colour(clBtnHighlight, w));
    r.translate(-1, -1);
    round(r, Colour(clBtnShadow, w));
  } else {
    round(r, Colour(clWindowFrame, w));
  }
  if (g.CaptionShown())
    FramedCaption(p, area, g, r.right() + 1, h, 12, QLatin1Char(' ') + QString::fromStdString(g.Caption()) + QLatin1Char(' '));
}

void StandardItem(QPainter& p, TWBLayoutArea& area, TWBLayoutCustomItem& item, TWBLayoutContainerPositions position) {
  const QWidget& w = *area.Surface();
  QRect r(0, 0, item.Width(), item.Height());
  const TColor back = GetContainerColor(&item);
  if (back != clNone) {
    QRegion fill(r);
    if (ILayoutControl* control = item.Control(); control && control->Opaque()) {
      const Rect b = control->BoundsRect();
      fill -= QRect(b.left - item.Left(), b.top - item.Top(), b.Width(), b.Height());
    }
    for (const QRect& part : fill) p.fillRect(part, Colour(back, w));
  }
  if (!item.CaptionShown()) return;
  const int fx = CurrentUiMetrics().FrameSize, fy = CurrentUiMetrics().FrameSize;
  p.setFont(w.font());
  auto& o = item.Offsets();
  r.adjust(o.Left(), o.Top(), -o.Right(), -o.Bottom());
  LSize size{-1, -1};
  if (TWBLayoutGroup* group = FindCaptionGroup(&item, nullptr))
    size = group->GetCaptionSize(item, position);
  if (size == LSize{-1, -1}) size = item.LayoutCaptionSize(area.Canvas());
  auto& options = item.CaptionOptions();
  QRect c;
  switch (options.Layout()) {
    case wblclLeft: c = QRect(r.left() + fx, r.top(), size.cx, r.height()); break;
    case wblclTop: c = QRect(r.left(), r.top() + fy, r.width(), size.cy); break;
    case wblclRight: c = QRect(r.right() + 1 - fx - size.cx, r.top(), size.cx, r.height()); break;
    case wblclBottom: c = QRect(r.left(), r.bottom() + 1 - fy - size.cy, r.width(), size.cy); break;
  }
  auto& co = options.Offsets();
  c.adjust(co.Left(), co.Top(), -co.Right(), -co.Bottom());
  int flags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignAbsolute;
  flags |= options.AlignVert() == wblvaTop ? Qt::AlignTop : options.AlignVert() == wblvaBottom ? Qt::AlignBottom : Qt::AlignVCenter;
  flags |= options.AlignHorz() == wblhaLeft ? Qt::AlignLeft : options.AlignHorz() == wblhaRight ? Qt::AlignRight : Qt::AlignHCenter;
  if (area.RightToLeft() && (flags & Qt::AlignLeft)) flags = (flags & ~Qt::AlignLeft) | Qt::AlignRight;
  const QString text = QString::fromStdString(item.Caption());
  if (IsContainerEnabled(&item)) {
    p.setPen(w.palette().color(QPalette::WindowText));
    p.drawText(c, flags, text);
  } else {
    p.setPen(Colour(clBtnHighlight, w));
    p.drawText(c.translated(1, 1), flags, text);
    p.setPen(Colour(clBtnShadow, w));
    p.drawText(c, flags, text);
  }
}

// Origin at the container, clipped to it, state restored afterwards.
class ContainerScope {
 public:
  ContainerScope(QPainter& p, TWBLayoutContainer& c) : p_(p) {
    p_.save();
    p_.translate(c.Left(), c.Top());
    p_.setClipRect(QRect(0, 0, c.Width(), c.Height()), Qt::IntersectClip);
  }
  ~ContainerScope() { p_.restore(); }
  ContainerScope(const ContainerScope&) = delete;
  ContainerScope& operator=(const ContainerScope&) = delete;

 private:
  QPainter& p_;
};

}  // namespace

void PaintLayoutGroup(QPainter& painter, TWBLayoutArea& area, TWBLayoutGroup& group,
                      TWBLayoutContainerPositions position) {
  if (group.Width() <= 0 || group.Height() <= 0) return;
  ContainerScope scope(painter, group);
  TWBLayoutStyle style = group.Style().Style();
  if (style == wblsCustom) {
    auto* painterComponent = dynamic_cast<TWBLayoutAreaPainter*>(group.Style().Painter());
    if (!painterComponent) return;
    style = painterComponent->FirePaintGroup(painter, group, position);
  }
  switch (style) {
    case wblsTight: StandardGroup(painter, area, group, true); break;
    case wblsOffice: OfficeGroup(painter, area, group); break;
    case wblsPanel: PanelGroup(painter, area, group); break;
    case wblsSmooth: SmoothGroup(painter, area, group); break;
    case wblsCustom: break;
    default: StandardGroup(painter, area, group, false); break;
  }
}

void PaintLayoutItem(QPainter& painter, TWBLayoutArea& area, TWBLayoutCustomItem& item,
                     TWBLayoutContainerPositions position) {
  if (!item.Area() || item.Width() <= 0 || item.Height() <= 0) return;
  ContainerScope scope(painter, item);
  TWBLayoutStyle style = item.Style().Style();
  if (style == wblsCustom) {
    auto* painterComponent = dynamic_cast<TWBLayoutAreaPainter*>(item.Style().Painter());
    if (!painterComponent) return;
    style = painterComponent->FirePaintItem(painter, item, position);
  }
  if (style != wblsCustom) StandardItem(painter, area, item, position);
}

}  // namespace korvane::components
