#include "components/layout/layout_area.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QFontMetrics>
#include <QtGui/QShortcutEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <algorithm>

#include "components/base/edge_painter.h"
#include "components/base/qt_rect.h"
#include "components/layout/layout_painter.h"

namespace korvane::components {

// ---- item classes -----------------------------------------------------------

namespace {

struct ItemPair {
  const QMetaObject* control;
  TWBLayoutItemClass item;
};

// Filled on first use with the built-in pairs, newest first.
std::vector<ItemPair>& ItemRegistry() {
  static std::vector<ItemPair> registry{
      {&QLabel::staticMetaObject, &NewWBLayoutLabelItem},
      {&QRadioButton::staticMetaObject, &NewWBLayoutRadioButtonItem},
      {&QCheckBox::staticMetaObject, &NewWBLayoutCheckBoxItem},
      {&QAbstractButton::staticMetaObject, &NewWBLayoutButtonItem},
      {&QWidget::staticMetaObject, &NewWBLayoutItem},
  };
  return registry;
}

bool Inherits(const QMetaObject* cls, const QMetaObject* base) {
  for (const QMetaObject* m = cls; m; m = m->superClass())
    if (m == base) return true;
  return false;
}

}  // namespace

TWBLayoutCustomItem* NewWBLayoutItem() { return new TWBLayoutItem; }
TWBLayoutCustomItem* NewWBLayoutButtonItem() { return new TWBLayoutButtonItem; }
TWBLayoutCustomItem* NewWBLayoutCheckBoxItem() { return new TWBLayoutCheckBoxItem; }
TWBLayoutCustomItem* NewWBLayoutRadioButtonItem() { return new TWBLayoutRadioButtonItem; }
TWBLayoutCustomItem* NewWBLayoutLabelItem() { return new TWBLayoutLabelItem; }

void WBLayoutRegisterItem(const QMetaObject* controlClass, TWBLayoutItemClass itemClass) {
  auto& r = ItemRegistry();
  r.insert(r.begin(), ItemPair{controlClass, itemClass});
}

void WBLayoutUnregisterItem(const QMetaObject* controlClass, TWBLayoutItemClass itemClass) {
  auto& r = ItemRegistry();
  auto it = std::find_if(r.begin(), r.end(),
                         [&](const ItemPair& p) { return p.control == controlClass && p.item == itemClass; });
  if (it != r.end()) r.erase(it);
}

TWBLayoutItemClass WBLayoutItemClassFor(const QMetaObject* widgetClass) {
  ItemPair best{&QWidget::staticMetaObject, &NewWBLayoutItem};
  for (const ItemPair& p : ItemRegistry()) {
    if (!Inherits(widgetClass, p.control)) continue;
    if (p.control != best.control && Inherits(p.control, best.control)) best = p;
  }
  return best.item;
}

// ---- measuring and controls -------------------------------------------------

class QtLayoutCanvas : public ILayoutCanvas {
 public:
  explicit QtLayoutCanvas(const QFont& font) : metrics_(font) {}
  void SetFont(const QFont& font) { metrics_ = QFontMetrics(font); }
  LSize TextExtent(const std::string& text) override {
    const QString s = QString::fromStdString(text);
    return {metrics_.horizontalAdvance(s), metrics_.height()};
  }
  LSize MeasureText(const std::string& text, int width, int height, unsigned format) override {
    int flags = Qt::TextExpandTabs;
    if (format & WordBreak) flags |= Qt::TextWordWrap;
    if (!(format & NoPrefix)) flags |= Qt::TextShowMnemonic;
    const QRect r = metrics_.boundingRect(QRect(0, 0, std::max(width, 1), std::max(height, 1)), flags,
                                          QString::fromStdString(text));
    return {r.width(), r.height()};
  }
  int AverageCharWidth() override { return metrics_.averageCharWidth(); }

 private:
  QFontMetrics metrics_;
};

class QtLayoutControl : public ILayoutControl {
 public:
  explicit QtLayoutControl(QWidget* widget) : widget_(widget), canvas_(widget->font()) {
    enabledSeen_ = Enabled();
    visibleSeen_ = Visible();
  }
  QWidget* Widget() const { return widget_; }
  Rect BoundsRect() const override {
    const QRect g = widget_->geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  }
  void SetBounds(int left, int top, int width, int height) override {
    if (widget_->geometry() != QRect(left, top, width, height)) widget_->setGeometry(left, top, width, height);
  }
  /// Visible unless hidden by code: what the widget shows once its parent does.
  bool Visible() const override {
    return widget_->parentWidget() ? widget_->isVisibleTo(widget_->parentWidget()) : !widget_->isHidden();
  }
  void SetVisible(bool v) override {
    visibleSeen_ = v;
    widget_->setVisible(v);
  }
  bool Enabled() const override { return !widget_->testAttribute(Qt::WA_Disabled); }
  void SetEnabled(bool v) override {
    enabledSeen_ = v;
    widget_->setEnabled(v);
  }
  bool FixedWidth() const override { return widget_->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed; }
  bool FixedHeight() const override { return widget_->sizePolicy().verticalPolicy() == QSizePolicy::Fixed; }
  TWBLayoutSizeConstraints OwnConstraints() const override {
    auto limit = [](int v) { return v >= QWIDGETSIZE_MAX ? 0 : v; };
    return {widget_->minimumHeight(), widget_->minimumWidth(), limit(widget_->maximumHeight()),
            limit(widget_->maximumWidth())};
  }
  bool TabStop() const override { return widget_->focusPolicy() & Qt::TabFocus; }
  bool CanFocus() const override {
    return !widget_->isHidden() && widget_->isEnabled() && widget_->focusPolicy() != Qt::NoFocus;
  }
  bool Opaque() const override { return widget_->autoFillBackground(); }
  std::string Name() const override { return widget_->objectName().toStdString(); }
  const LayoutLabelFacts* Label() const override {
    auto* label = qobject_cast<QLabel*>(widget_);
    if (!label) return nullptr;
    facts_.Text = label->text().toStdString();
    facts_.WordWrap = label->wordWrap();
    facts_.ShowAccelChar = label->buddy() != nullptr;
    return &facts_;
  }
  ILayoutCanvas* OwnCanvas() override {
    canvas_.SetFont(widget_->font());
    return &canvas_;
  }
  /// Answers whether the widget was shown or hidden by code since we last saw
  /// it (a parent showing its children leaves the flag as it was).
  bool VisibleFlagMoved() {
    const bool now = Visible();
    if (now == visibleSeen_) return false;
    visibleSeen_ = now;
    return true;
  }
  /// Answers whether the widget's own enabled flag moved since we last saw it
  /// (a parent's change leaves it alone).
  bool EnabledFlagMoved() {
    const bool now = Enabled();
    if (now == enabledSeen_) return false;
    enabledSeen_ = now;
    return true;
  }

 private:
  QWidget* widget_;
  QtLayoutCanvas canvas_;
  mutable LayoutLabelFacts facts_;
  bool enabledSeen_ = true;
  bool visibleSeen_ = true;
};

// ---- the surface ------------------------------------------------------------

namespace {

// The surface's layout: its geometry is the tree's alignment, its size the tree's.
class SurfaceLayout : public QLayout {
 public:
  explicit SurfaceLayout(TWBLayoutArea* area, QWidget* surface) : QLayout(surface), area_(area) {
    setContentsMargins(0, 0, 0, 0);
    setSizeConstraint(QLayout::SetNoConstraint);
  }
  void addItem(QLayoutItem*) override {}
  int count() const override { return 0; }
  QLayoutItem* itemAt(int) const override { return nullptr; }
  QLayoutItem* takeAt(int) override { return nullptr; }
  QSize sizeHint() const override { return area_->minimumSizeHint(); }
  QSize minimumSize() const override { return area_->minimumSizeHint(); }
  void setGeometry(const QRect& r) override {
    QLayout::setGeometry(r);
    area_->AlignControls();
  }

 private:
  TWBLayoutArea* area_;
};

const QEvent::Type kAdoptEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

class LayoutSurface : public QWidget {
 public:
  explicit LayoutSurface(TWBLayoutArea* area) : area_(area) { new SurfaceLayout(area, this); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), EdgePainter::ColorOf(area_->Color(), palette()));
    area_->PaintTree(painter);
  }

 private:
  TWBLayoutArea* area_;
};

// ---- the area ---------------------------------------------------------------

TWBLayoutArea::TWBLayoutArea(QWidget* parent, const QString& name) : QScrollArea(parent) {
  setObjectName(name);
  SetName(name.toStdString());
  Root()->SetName(Name() + "_Root");
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  surface_ = new LayoutSurface(this);
  canvas_ = std::make_unique<QtLayoutCanvas>(surface_->font());
  surface_->installEventFilter(this);
  setWidget(surface_);
  resize(185, 41);
}

TWBLayoutArea::~TWBLayoutArea() {
  surface_->removeEventFilter(this);
  for (auto& [object, control] : controls_) control->Widget()->removeEventFilter(this);
  DestroyTree();
  controls_.clear();
}

QWidget* TWBLayoutArea::Surface() const { return surface_; }

bool TWBLayoutArea::AreaVisible() const { return !isHidden(); }
bool TWBLayoutArea::AreaEnabled() const { return isEnabled(); }
bool TWBLayoutArea::RightToLeft() const { return layoutDirection() == Qt::RightToLeft; }

ILayoutCanvas& TWBLayoutArea::Canvas() { return *canvas_; }

void TWBLayoutArea::InvalidateRect(const Rect& r, bool) {
  surface_->update(ToQRect(r));
}

bool TWBLayoutArea::NameTaken(const std::string& name) const {
  if (TWBLayoutAreaBase::NameTaken(name)) return true;
  const QString qname = QString::fromStdString(name);
  const QWidget* form = window();
  return form->objectName().compare(qname, Qt::CaseInsensitive) == 0 ||
         form->findChild<QObject*>(qname, Qt::FindChildrenRecursively) != nullptr;
}

void TWBLayoutArea::FocusControl(ILayoutControl* control) {
  static_cast<QtLayoutControl*>(control)->Widget()->setFocus(Qt::ShortcutFocusReason);
}

void TWBLayoutArea::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  AreaColorChanged();
  surface_->update();
}

void TWBLayoutArea::SetCtl3D(bool on) {
  if (on == ctl3d_) return;
  ctl3d_ = on;
  Realign();
  surface_->update();
}

void TWBLayoutArea::SetScrollMargins(int horizontal, int vertical) {
  marginX_ = horizontal;
  marginY_ = vertical;
}

LSize TWBLayoutArea::LayoutSizeFor(QSize size) const {
  return const_cast<TWBLayoutArea*>(this)->GetLayoutSize({size.width(), size.height()});
}

QSize TWBLayoutArea::minimumSizeHint() const {
  const LSize s = LayoutSizeFor(viewport()->size());
  return {s.cx, s.cy};
}

QSize TWBLayoutArea::sizeHint() const {
  const LSize s = LayoutSizeFor({0, 0});
  const int frame = 2 * frameWidth();
  return {s.cx + frame, s.cy + frame};
}

bool TWBLayoutArea::CanAutoSize(int& newWidth, int& newHeight) {
  if (!Root()) return true;
  const int frame = 2 * frameWidth();
  const LSize s = LayoutSizeFor({std::max(0, newWidth - frame), std::max(0, newHeight - frame)});
  newWidth = s.cx + frame;
  newHeight = s.cy + frame;
  return true;
}

void TWBLayoutArea::AlignControls() {
  const QRect r = surface_->rect();
  AlignTree(Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
}

void TWBLayoutArea::DoRealign() {
  AdoptControls();
  RebuildTabOrder();
  RebuildAccelerators();
  // The scroll area learns the new size, then the tree is placed on the surface.
  QEvent request(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(this, &request);
  AlignControls();
  surface_->update();
}

void TWBLayoutArea::AdoptControls() {
  if (pending_.empty()) return;
  auto pending = std::move(pending_);
  pending_.clear();
  // One re-align for the whole batch.
  DisableAlign();
  for (QObject* object : pending) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || widget->parent() != surface_ || controls_.count(widget) || widget->isWindow()) continue;
    Adopt(widget);
  }
  EnableAlign();
}

void TWBLayoutArea::Adopt(QWidget* widget) {
  auto control = std::make_unique<QtLayoutControl>(widget);
  QtLayoutControl* raw = control.get();
  controls_[widget] = std::move(control);
  widget->installEventFilter(this);
  TWBLayoutCustomItem* item = WBLayoutItemClassFor(widget->metaObject())();
  item->SetParent(Root());
  item->SetName(GetItemName());
  item->SetControl(raw);
  item->SetCaption(widget->objectName().toStdString());
}

void TWBLayoutArea::Release(QObject* object) {
  pending_.erase(std::remove(pending_.begin(), pending_.end(), object), pending_.end());
  auto it = controls_.find(object);
  if (it == controls_.end()) return;
  if (TWBLayoutCustomItem* item = TWBLayoutAreaBase::FindControlItem(it->second.get())) {
    item->ControlDestroyed();
    delete item;
  }
  controls_.erase(it);
  Realign();
}

TWBLayoutCustomItem* TWBLayoutArea::FindControlItem(QWidget* control) {
  AdoptControls();
  auto it = controls_.find(control);
  return it == controls_.end() ? nullptr : TWBLayoutAreaBase::FindControlItem(it->second.get());
}

void TWBLayoutArea::RebuildTabOrder() {
  if (!AutoTabOrder()) return;
  std::vector<ILayoutControl*> list;
  GetTabOrderList(list);
  for (std::size_t i = 1; i < list.size(); ++i)
    QWidget::setTabOrder(static_cast<QtLayoutControl*>(list[i - 1])->Widget(),
                         static_cast<QtLayoutControl*>(list[i])->Widget());
}

namespace {
void CollectAccelerators(TWBLayoutContainer* c, std::vector<char32_t>& keys) {
  auto* group = dynamic_cast<TWBLayoutGroup*>(c);
  const bool bordered = group ? group->ShowBorder() : dynamic_cast<TWBLayoutCustomItem*>(c) != nullptr;
  if (bordered && c->CaptionShown())
    if (char32_t key = AcceleratorOf(c->Caption()); key && std::find(keys.begin(), keys.end(), key) == keys.end())
      keys.push_back(key);
  for (int i = 0; i < c->GetContainerCount(); ++i) CollectAccelerators(c->GetContainer(i), keys);
}
}  // namespace

void TWBLayoutArea::RebuildAccelerators() {
  std::vector<char32_t> keys;
  if (Root()) CollectAccelerators(Root(), keys);
  std::vector<char32_t> held;
  for (auto& [id, key] : accelerators_) held.push_back(key);
  if (held == keys) return;
  for (auto& [id, key] : accelerators_) releaseShortcut(id);
  accelerators_.clear();
  for (char32_t key : keys) {
    const QKeySequence sequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(QChar(key).toUpper().unicode())));
    accelerators_.emplace_back(grabShortcut(sequence), key);
  }
}

bool TWBLayoutArea::event(QEvent* event) {
  if (event->type() == kAdoptEvent) {
    adoptPosted_ = false;
    AdoptControls();
    return true;
  }
  if (event->type() == QEvent::Shortcut) {
    const int id = static_cast<QShortcutEvent*>(event)->shortcutId();
    for (auto& [held, key] : accelerators_)
      if (held == id) return AreaDialogChar(key);
  }
  return QScrollArea::event(event);
}

bool TWBLayoutArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == surface_) {
    if (event->type() == QEvent::ChildAdded) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) {
        pending_.push_back(child);
        if (!adoptPosted_) {
          adoptPosted_ = true;
          QCoreApplication::postEvent(this, new QEvent(kAdoptEvent));
        }
      }
    } else if (event->type() == QEvent::ChildPolished) {
      AdoptControls();
    } else if (event->type() == QEvent::ChildRemoved) {
      Release(static_cast<QChildEvent*>(event)->child());
    }
    return QScrollArea::eventFilter(watched, event);
  }
  auto it = controls_.find(watched);
  if (it != controls_.end()) {
    QtLayoutControl* control = it->second.get();
    TWBLayoutCustomItem* item = nullptr;
    switch (event->type()) {
      case QEvent::ShowToParent:
      case QEvent::HideToParent:
        if (control->VisibleFlagMoved() && (item = TWBLayoutAreaBase::FindControlItem(control)))
          item->ControlVisibleChanged(control->Visible());
        break;
      case QEvent::EnabledChange:
        if (control->EnabledFlagMoved() && (item = TWBLayoutAreaBase::FindControlItem(control)))
          item->ControlEnabledChanged(control->Enabled());
        break;
      case QEvent::FocusIn: {
        ScrollInView(control->Widget());
        break;
      }
      default:
        break;
    }
  }
  return QScrollArea::eventFilter(watched, event);
}

void TWBLayoutArea::ScrollInView(QWidget* control) {
  // The whole control with the margins comes into view (a text field's
  // cursor alone is not enough); one wider than the client shows its start.
  const QRect r = QRect(control->mapTo(surface_, QPoint(0, 0)), control->size()).adjusted(-marginX_, -marginY_, marginX_, marginY_);
  auto bring = [](QScrollBar* bar, int start, int end, int client) {
    const int from = start - bar->value();
    const int to = end - bar->value();
    if (from < 0) bar->setValue(bar->value() + from);
    else if (to > client) bar->setValue(bar->value() + (end - start > client ? from : to - client));
  };
  bring(horizontalScrollBar(), r.left(), r.left() + r.width(), viewport()->width());
  bring(verticalScrollBar(), r.top(), r.top() + r.height(), viewport()->height());
}

void TWBLayoutArea::changeEvent(QEvent* event) {
  QScrollArea::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    AreaEnabledChanged();
  } else if (event->type() == QEvent::FontChange) {
    surface_->setFont(font());
    canvas_->SetFont(surface_->font());
    AreaFontChanged();
  }
}

// ---- painting ---------------------------------------------------------------

namespace {
void PaintContainer(QPainter& painter, TWBLayoutArea& area, TWBLayoutContainer& c,
                    TWBLayoutContainerPositions position) {
  if (auto* group = dynamic_cast<TWBLayoutGroup*>(&c)) {
    PaintLayoutGroup(painter, area, *group, position);
    const auto& entries = group->GetVisibleContainers();
    for (const auto& e : entries) PaintContainer(painter, area, *e.Container, e.Position);
    group->ReleaseVisibleContainers();
  } else if (auto* item = dynamic_cast<TWBLayoutCustomItem*>(&c)) {
    PaintLayoutItem(painter, area, *item, position);
  }
}
}  // namespace

void TWBLayoutArea::PaintTree(QPainter& painter) {
  TWBLayoutGroup* root = Root();
  if (!root || !root->Participates()) return;
  root->LayoutPass(true);
  struct Release {
    TWBLayoutGroup* root;
    ~Release() { root->LayoutPass(false); }
  } release{root};
  PaintContainer(painter, *this, *root, wblipFirst | wblipLast);
}

}  // namespace korvane::components
