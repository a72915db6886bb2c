#include "components/bars/status_bar.h"

#include <QtGui/QPainter>
#include <QtGui/QStatusTipEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSizeGrip>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolTip>

#include "components/base/edge_painter.h"
#include "components/base/qt_rect.h"

namespace korvane::components {

namespace {
constexpr int GripSize = 16;

QString Qs(const std::string& s) { return QString::fromStdString(s); }

// The classic corner grip: three pairs of diagonal lines, shadow over highlight.
class ClassicSizeGrip : public QSizeGrip {
 public:
  using QSizeGrip::QSizeGrip;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int w = width(), h = height();
    for (int i = 0; i < 3; ++i) {
      const int offset = 4 * i + 3;
      painter.setPen(palette().color(QPalette::Dark));
      painter.drawLine(w - 1, h - offset - 1, w - offset - 1, h - 1);
      painter.drawLine(w - 1, h - offset, w - offset, h - 1);
      painter.setPen(palette().color(QPalette::Light));
      painter.drawLine(w - 1, h - offset - 2, w - offset - 2, h - 1);
    }
  }
};
}  // namespace

// ---- panel ----

TWBStatusPanel::TWBStatusPanel(TWBStatusBar* bar, int index) : bar_(bar), index_(index) {
  rightToLeft_ = bar && bar->layoutDirection() == Qt::RightToLeft;
}

void TWBStatusPanel::Changed(bool all) {
  if (!bar_) return;
  if (all)
    bar_->UpdatePanels(true, false);
  else
    bar_->UpdatePanel(index_, false);
}

void TWBStatusPanel::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed(false);
}
void TWBStatusPanel::SetWidth(int width) {
  if (width == width_) return;
  width_ = width;
  Changed(true);
}
void TWBStatusPanel::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Changed(false);
}
void TWBStatusPanel::SetBevel(TWBStatusPanelBevel bevel) {
  if (bevel == bevel_) return;
  bevel_ = bevel;
  Changed(false);
}
void TWBStatusPanel::SetStyle(TWBStatusPanelStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed(false);
}
void TWBStatusPanel::SetRightToLeft(bool value) {
  if (value == rightToLeft_) return;
  rightToLeft_ = value;
  parentBiDi_ = false;
  Changed(false);
}
void TWBStatusPanel::SetParentBiDiMode(bool value) {
  if (value == parentBiDi_) return;
  parentBiDi_ = value;
  if (value && bar_) {
    rightToLeft_ = bar_->layoutDirection() == Qt::RightToLeft;
    Changed(false);
  }
}
void TWBStatusPanel::Assign(const TWBStatusPanel& source) {
  SetText(source.text_);
  SetWidth(source.width_);
  SetAlignment(source.alignment_);
  SetBevel(source.bevel_);
  SetStyle(source.style_);
}

// ---- bar ----

TWBStatusBar::TWBStatusBar(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setBackgroundRole(QPalette::Button);
  resize(width(), 19);
  grip_ = new ClassicSizeGrip(this);
  grip_->hide();
  SyncToSystemFont();
}

TWBStatusBar::~TWBStatusBar() {
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
}

QSize TWBStatusBar::sizeHint() const { return {200, 19}; }

TWBStatusPanel* TWBStatusBar::AddPanel() {
  panels_.push_back(std::make_unique<TWBStatusPanel>(this, PanelCount()));
  UpdatePanels(true, false);
  return panels_.back().get();
}

void TWBStatusBar::ClearPanels() {
  panels_.clear();
  UpdatePanels(true, false);
}

bool TWBStatusBar::RightToLeftAlignment() const { return layoutDirection() == Qt::RightToLeft; }

void TWBStatusBar::UpdatePanels(bool updateRects, bool updateText) {
  const int shown = std::min(PanelCount(), MaxStatusParts);
  if (updateRects) {
    std::vector<int> widths;
    for (int i = 0; i < shown; ++i) widths.push_back(panels_[static_cast<std::size_t>(i)]->width_);
    edges_ = StatusPartEdges(widths);
    partTexts_.resize(edges_.size());
    if (shown == 0) partTexts_[0].clear();
    update();
  }
  for (int i = 0; i < shown; ++i) UpdatePanel(i, updateText);
}

void TWBStatusBar::UpdatePanel(int index, bool repaint) {
  if (index < 0 || index >= std::min(PanelCount(), MaxStatusParts)) return;
  TWBStatusPanel& panel = *panels_[static_cast<std::size_t>(index)];
  if (!repaint) {
    panel.updateNeeded_ = true;
    const auto rects = PartRects();
    if (!simplePanel_ && index < static_cast<int>(rects.size())) {
      const Rect& r = rects[static_cast<std::size_t>(index)];
      update(ToQRect(r));
    }
    return;
  }
  if (!panel.updateNeeded_) return;
  panel.updateNeeded_ = false;
  const bool rtlAlignment = panel.rightToLeft_ && RightToLeftAlignment();
  partTexts_[static_cast<std::size_t>(index)] = StatusPartText(panel.text_, panel.alignment_, rtlAlignment);
}

void TWBStatusBar::SetSimplePanel(bool value) {
  if (value == simplePanel_) return;
  simplePanel_ = value;
  update();
}

void TWBStatusBar::SetSimpleText(const std::string& text) {
  if (text == simpleText_) return;
  simpleText_ = text;
  UpdateSimpleText();
}

void TWBStatusBar::UpdateSimpleText() {
  sentSimple_ = StatusPartText(simpleText_, TAlignment::taLeftJustify, RightToLeftAlignment());
  update();
}

void TWBStatusBar::SetSizeGrip(bool value) {
  if (value == sizeGrip_) return;
  sizeGrip_ = value;
  UpdateGrip();
}

void TWBStatusBar::SetUseSystemFont(bool value) {
  if (value == useSystemFont_) return;
  useSystemFont_ = value;
  if (value) SyncToSystemFont();
}

void TWBStatusBar::SyncToSystemFont() {
  if (useSystemFont_) setFont(QToolTip::font());
}

bool TWBStatusBar::GripShown() const { return grip_ && !grip_->isHidden(); }

void TWBStatusBar::UpdateGrip() {
  QWidget* top = window();
  // A window the user can size: not a child of another window and not of fixed size.
  const bool sizeable = top && top != this && top->isWindow() && top->minimumSize() != top->maximumSize();
  grip_->setVisible(sizeGrip_ && sizeable);
  grip_->setGeometry(width() - GripSize, height() - GripSize, GripSize, GripSize);
  if (top != watchedWindow_) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = top != this ? top : nullptr;
    if (watchedWindow_) watchedWindow_->installEventFilter(this);
  }
}

std::vector<Rect> TWBStatusBar::PartRects() const {
  return StatusPartRects(edges_, Rect{0, 2, width(), height()}, GripShown() ? GripSize : 0);
}

std::string TWBStatusBar::PartText(int part) const {
  return part >= 0 && part < static_cast<int>(partTexts_.size()) ? partTexts_[static_cast<std::size_t>(part)]
                                                                  : std::string();
}

bool TWBStatusBar::DoHint() {
  if (!OnHint) return false;
  OnHint(this);
  return true;
}

bool TWBStatusBar::ExecuteHint(const std::string& hint) {
  if (!AutoHint || DoHint()) return false;
  if (simplePanel_ || panels_.empty())
    SetSimpleText(hint);
  else
    panels_.front()->SetText(hint);
  return true;
}

void TWBStatusBar::FlipChildren() {
  if (simplePanel_ || panels_.empty()) return;
  int othersWidth = 0;
  for (std::size_t i = 0; i + 1 < panels_.size(); ++i) othersWidth += panels_[i]->width_;
  const int lastWidth = width() - othersWidth;
  const int firstWidth = panels_.front()->width_;
  std::vector<TWBStatusPanel> copies;
  copies.reserve(panels_.size());
  for (const auto& p : panels_) {
    copies.emplace_back(nullptr, p->index_);
    copies.back().Assign(*p);
  }
  const std::size_t n = panels_.size();
  for (std::size_t i = 0; i < n; ++i) panels_[i]->Assign(copies[n - 1 - i]);
  if (n >= 2) {
    panels_.back()->width_ = firstWidth;
    panels_.front()->width_ = lastWidth;
  }
  UpdatePanels(true, true);
}

void TWBStatusBar::DrawPanel(TWBStatusPanel& panel, const QRect& rect) {
  if (OnDrawPanel) {
    OnDrawPanel(this, &panel, rect);
    return;
  }
  canvas_->fillRect(rect, palette().color(QPalette::Button));
}

void TWBStatusBar::paintEvent(QPaintEvent*) {
  UpdatePanels(false, true);
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  auto drawText = [&](const QRect& r, const std::string& sent) {
    const StatusTextRuns runs = SplitStatusText(sent);
    const QRect inner = r.adjusted(3, 0, -3, 0);
    painter.setPen(palette().color(QPalette::ButtonText));
    const int direction = RightToLeftAlignment() ? Qt::TextForceRightToLeft : 0;
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | direction, Qs(runs.left));
    painter.drawText(inner, Qt::AlignHCenter | Qt::AlignVCenter | direction, Qs(runs.center));
    painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter | direction, Qs(runs.right));
  };
  if (simplePanel_) {
    drawText(QRect(0, 2, width() - (GripShown() ? GripSize : 0), height() - 2), sentSimple_);
    return;
  }
  const auto rects = PartRects();
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const Rect& r = rects[i];
    QRect box(r.left, r.top, r.Width() - 2, r.Height());
    TWBStatusPanel* panel = i < panels_.size() ? panels_[i].get() : nullptr;
    const TWBStatusPanelBevel bevel = panel ? panel->bevel_ : TWBStatusPanelBevel::pbLowered;
    if (bevel != TWBStatusPanelBevel::pbNone)
      EdgePainter::DrawEdge(painter, box,
                            bevel == TWBStatusPanelBevel::pbRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER,
                            BF_RECT | BF_ADJUST, palette());
    if (panel && panel->style_ == TWBStatusPanelStyle::psOwnerDraw) {
      painter.save();
      painter.setFont(font());
      canvas_ = &painter;
      DrawPanel(*panel, box);
      canvas_ = nullptr;
      painter.restore();
      continue;
    }
    drawText(box, partTexts_[i]);
  }
}

void TWBStatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateGrip();
  update();
}

void TWBStatusBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) {
    if (simplePanel_) {
      UpdateSimpleText();
    } else {
      const bool rtl = layoutDirection() == Qt::RightToLeft;
      for (auto& p : panels_)
        if (p->parentBiDi_) p->rightToLeft_ = rtl;
      UpdatePanels(true, false);
    }
  } else if (event->type() == QEvent::ParentChange) {
    UpdateGrip();
  }
}

bool TWBStatusBar::event(QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) UpdateGrip();
  if (event->type() == QEvent::StatusTip) {
    if (ExecuteHint(static_cast<QStatusTipEvent*>(event)->tip().toStdString())) return true;
  }
  return QWidget::event(event);
}

bool TWBStatusBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_) {
    // The status tips of the whole window pass through its top; the bar takes them there.
    if (event->type() == QEvent::StatusTip &&
        ExecuteHint(static_cast<QStatusTipEvent*>(event)->tip().toStdString()))
      return true;
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) UpdateGrip();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace korvane::components
