#include "components/favorites/favorites_bar.h"

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QCursor>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include "components/base/edge_painter.h"
#include "components/base/qt_rect.h"
#include "components/core/repeat_schedule.h"
#include "components/core/ui_ground.h"

namespace korvane::components {

namespace {

constexpr RepeatSchedule ScrollButtonRepeat{250, 200, 0, 0, 1};
constexpr int AutoOpenMs = 400;

Point ToPoint(const QPoint& p) { return {p.x(), p.y()}; }
QColor Sys(int index, const QPalette& palette) { return EdgePainter::ColorOf(SysColor(index), palette); }

}  // namespace

// The default pictures: a star on a page, large and small.
QIcon TWBFavoritesBar::DefaultImage(bool small) {
  const int size = small ? 16 : 32;
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size / 32.0;
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(255, 255, 240));
  p.drawRect(QRectF(5 * s, 2 * s, 22 * s, 28 * s));
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const double radius = (i % 2 ? 4.0 : 9.5) * s;
    star << QPointF(16 * s + radius * std::cos(angle), 16 * s + radius * std::sin(angle));
  }
  p.setBrush(QColor(250, 200, 40));
  p.drawPolygon(star);
  return QIcon(pixmap);
}

TWBFavoritesBar::TWBFavoritesBar(QWidget* parent)
    : QWidget(parent),
      groups_(std::make_unique<TWBFavoritesGroups>(this)),
      scrollTimer_(new QTimer(this)),
      autoOpen_(new QTimer(this)) {
  resize(80, 200);
  setAcceptDrops(true);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(scrollTimer_, &QTimer::timeout, this, [this] {
    // First repeat after 250 ms, then every 200 ms, while the pointer stays on the button.
    scrollTimer_->setInterval(ScrollButtonRepeat.repeatMs);
    if (pressInside_) ScrollStep();
  });
  autoOpen_->setInterval(AutoOpenMs);
}

TWBFavoritesBar::~TWBFavoritesBar() {
  destroying_ = true;
  if (editor_) EndRename(false);
  groups_.reset();
}

// ---- geometry ----

int TWBFavoritesBar::HeaderHeight() const { return fontMetrics().height() + 2 * CurrentUiMetrics().FrameSize; }

FavoritesFrame TWBFavoritesBar::Frame() const {
  FavoritesFrame f;
  const int inset = BorderStyle == TWBFavoritesBorderStyle::wbbsNone ? 0 : 1;
  f.client = {inset, inset, width() - inset, height() - inset};
  f.headerHeight = HeaderHeight();
  f.groupCount = groups_ ? groups_->Count() : 0;
  f.active = active_ ? active_->Index() : -1;
  const UiMetrics& m = CurrentUiMetrics();
  f.frameX = f.frameY = m.FrameSize;
  f.scrollWidth = f.scrollHeight = m.ScrollBarSize;
  return f;
}

QRect TWBFavoritesBar::WorkRect() const { return ToQRect(FavoritesWorkArea(Frame())); }

QRect TWBFavoritesBar::GroupRect(const TWBFavoritesGroup* group) const {
  return group ? ToQRect(FavoritesHeaderRect(Frame(), group->Index())) : QRect();
}

bool TWBFavoritesBar::SmallIcons() const {
  return active_ && active_->ViewStyle() == TWBFavoritesViewStyle::wbvsSmallIcon;
}

QSize TWBFavoritesBar::IconSize() const {
  const UiMetrics& m = CurrentUiMetrics();
  return SmallIcons() ? QSize(m.SmallIconSize, m.SmallIconSize) : QSize(m.IconSize, m.IconSize);
}

std::vector<FavoritesItemBox> TWBFavoritesBar::ItemBoxes() const {
  return active_ ? BoxesFrom(active_->TopItem()) : std::vector<FavoritesItemBox>();
}

std::vector<FavoritesItemBox> TWBFavoritesBar::BoxesFrom(int topItem) const {
  if (!active_) return {};
  const Rect view = FavoritesViewRect(Frame());
  std::vector<int> widths, heights;
  const int wrap = std::max(1, SmallIcons() ? view.Width() - IconSize().width() - 8 : view.Width());
  for (int i = 0; i < active_->Items().Count(); ++i) {
    const QString text = QString::fromStdString(active_->Items().Items(i)->ShownCaption());
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, wrap, 1000), Qt::TextWordWrap | Qt::AlignHCenter, text);
    widths.push_back(r.width());
    heights.push_back(r.height());
  }
  FavoritesItemSizes sizes{IconSize().width(), IconSize().height(), SmallIcons()};
  return FavoritesItemBoxes(view, sizes, widths, heights, topItem);
}

std::vector<int> TWBFavoritesBar::ItemHeights() const {
  std::vector<int> heights;
  for (const auto& b : BoxesFrom(0)) heights.push_back(b.bounds.Height());
  return heights;
}

QRect TWBFavoritesBar::ItemRect(const TWBFavoritesItem* item) const {
  if (!item || item->GetGroup() != active_) return {};
  const auto boxes = ItemBoxes();
  return ToQRect(boxes[static_cast<std::size_t>(item->Index())].bounds);
}

QPixmap TWBFavoritesBar::DragImage(const TWBFavoritesItem* item) {
  const QRect box = ItemRect(item).intersected(ToQRect(FavoritesViewRect(Frame())));
  return box.isEmpty() ? QPixmap() : grab(box);
}

unsigned TWBFavoritesBar::ScrollDirections() const {
  if (!active_) return 0;
  return FavoritesScrollers(FavoritesViewRect(Frame()), ItemBoxes(), active_->TopItem());
}

FavoritesHit TWBFavoritesBar::HitTest(const QPoint& point) const {
  return FavoritesHitTest(Frame(), ToPoint(point), ItemBoxes(), active_ ? active_->TopItem() : 0, ScrollDirections());
}

// ---- model hooks ----

void TWBFavoritesBar::UpdateView(TWBFavoritesItem*) {
  if (updateCount_ == 0) update();
}

void TWBFavoritesBar::UpdateGroup(TWBFavoritesGroup*) {
  if (destroying_ || !groups_) return;
  if (active_ && groups_->IndexOf(active_) < 0) {
    active_ = nullptr;  // the active group went: dropped without events
    hotItem_ = -1;
  }
  if (!active_ && groups_->Count() > 0) {
    active_ = groups_->Groups(0);
    active_->State |= wbgsActive;
  }
  if (updateCount_ == 0) update();
}

void TWBFavoritesBar::UpdateGroupViewStyle(TWBFavoritesGroup* group) {
  if (group == active_) update();
}

void TWBFavoritesBar::FireDestroyGroup(TWBFavoritesGroup* group) {
  if (active_ == group) {
    UnHotTrackItem();
    ShowInsertBar(nullptr, TWBFavoritesInsertBarStyle::wbibsRemove);
  }
  if (OnDestroyGroup) OnDestroyGroup(this, group);
}

void TWBFavoritesBar::FireDestroyItem(TWBFavoritesGroup* group, TWBFavoritesItem* item) {
  if (item == HotItem()) hotItem_ = -1;
  if (item == insertItem_) insertItem_ = nullptr;
  if (OnDestroyItem) OnDestroyItem(this, group, item);
}

void TWBFavoritesBar::EndUpdate() {
  if (updateCount_ > 0) --updateCount_;
  update();
}

// ---- groups ----

void TWBFavoritesBar::SelectGroup(TWBFavoritesGroup* group) {
  if (editor_) EndRename(false);
  if (group && group->Collection() != groups_.get()) return;
  if (group == active_) return;
  UnHotTrackItem();
  ShowInsertBar(nullptr, TWBFavoritesInsertBarStyle::wbibsRemove);
  TWBFavoritesGroup* old = active_;
  if (old && old->OnClose) old->OnClose(old);
  if (OnGroupChanging) OnGroupChanging(this, old, group);
  if (old) old->State &= ~unsigned{wbgsActive};
  active_ = group;
  if (group) group->State |= wbgsActive;
  update();
  if (group && group->OnOpen) group->OnOpen(group);
  if (OnGroupChanged) OnGroupChanged(this, old, group);
}

void TWBFavoritesBar::SetActiveGroup(TWBFavoritesGroup* group) {
  if (group == active_) return;
  if (!CurrentUiMetrics().Animation || !active_ || !group || !isVisible()) {
    SelectGroup(group);
    return;
  }
  // The slide: the headers between move across the work area, then the layout settles.
  delete slide_;
  slide_ = new QVariantAnimation(this);
  slide_->setDuration(150);
  slide_->setStartValue(0);
  slide_->setEndValue(WorkRect().height());
  connect(slide_, &QVariantAnimation::valueChanged, this, [this] { repaint(); });
  connect(slide_, &QVariantAnimation::finished, this, [this, group] {
    slide_->deleteLater();
    slide_ = nullptr;
    SelectGroup(group);
  });
  slide_->start();
}

bool TWBFavoritesBar::IsActive() const {
  bool active = window() && window()->isActiveWindow();
  if (OnIsActive) OnIsActive(const_cast<TWBFavoritesBar*>(this), active);
  return active;
}

// ---- hot tracking ----

TWBFavoritesItem* TWBFavoritesBar::HotItem() const {
  if (!active_ || hotItem_ < 0 || hotItem_ >= active_->Items().Count()) return nullptr;
  return active_->Items().Items(hotItem_);
}

void TWBFavoritesBar::HotTrack(const QPoint& point, bool leaving) {
  const FavoritesHit hit = leaving ? FavoritesHit{} : HitTest(point);
  if (!leaving) {
    if (!(hit.flags & (wbhtItemIcon | wbhtItemLabel))) UnHotTrackItem();
    if (!IsActive()) return;
    if (hit.flags & (wbhtItemIcon | wbhtItemLabel)) HotTrackItem(hit.item, false);
  }
  TWBFavoritesGroup* over = (hit.flags & wbhtGroup) ? groups_->Groups(hit.group) : nullptr;
  for (int i = 0; i < groups_->Count(); ++i) {
    TWBFavoritesGroup* g = groups_->Groups(i);
    if (g == over || !(g->State & wbgsHot)) continue;
    g->State &= ~unsigned{wbgsHot};
    update(GroupRect(g));
    if (g->OnCold) g->OnCold(g);
    if (OnColdGroup) OnColdGroup(this, g);
  }
  if (over && !(over->State & wbgsHot)) {
    over->State |= wbgsHot;
    update(GroupRect(over));
    if (over->OnHot) over->OnHot(over);
    if (OnHotGroup) OnHotGroup(this, over);
  }
  if (leaving) UnHotTrackItem();
  setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QRect TWBFavoritesBar::ItemBoxFrame(int index) const {
  const auto boxes = ItemBoxes();
  if (index < 0 || index >= static_cast<int>(boxes.size())) return {};
  const QRect icon = ToQRect(boxes[static_cast<std::size_t>(index)].icon);
  const QSize size = IconSize() + QSize(4, 4);
  return QRect(icon.center().x() - size.width() / 2 + 1, icon.center().y() - size.height() / 2 + 1, size.width(),
               size.height());
}

void TWBFavoritesBar::HotTrackItem(int index, bool pressed) {
  if (index == hotItem_) {
    if (hotPressed_ != pressed) {
      hotPressed_ = pressed;
      update(ItemBoxFrame(index));
    }
    return;
  }
  UnHotTrackItem();
  if (!active_ || index < 0 || index >= active_->Items().Count()) return;
  hotItem_ = index;
  hotPressed_ = pressed;
  update(ItemBoxFrame(index));
  TWBFavoritesItem* item = active_->Items().Items(index);
  if (item->OnHot) item->OnHot(item);
  if (active_->OnHotItem) active_->OnHotItem(active_, item);
  if (OnHotGroupItem) OnHotGroupItem(this, active_, item);
}

void TWBFavoritesBar::UnHotTrackItem() {
  TWBFavoritesItem* item = HotItem();
  if (!item) {
    hotItem_ = -1;
    return;
  }
  update(ItemBoxFrame(hotItem_));
  hotItem_ = -1;
  hotPressed_ = false;
  if (item->OnCold) item->OnCold(item);
  if (active_->OnColdItem) active_->OnColdItem(active_, item);
  if (OnColdGroupItem) OnColdGroupItem(this, active_, item);
}

void TWBFavoritesBar::SetDropTarget(TWBFavoritesItem* item) {
  if (item && item == HotItem()) return;
  UnHotTrackItem();
  if (item && item->GetGroup() == active_) HotTrackItem(item->Index(), false);
}

// ---- pointer ----

void TWBFavoritesBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  switch (press_) {
    case Press::None: HotTrack(pos, false); return;
    case Press::Header: {
      const bool inside = GroupRect(pressGroup_).contains(pos);
      if (inside != pressInside_) {
        pressInside_ = inside;
        if (inside)
          pressGroup_->State |= wbgsPressed;
        else
          pressGroup_->State &= ~unsigned{wbgsPressed};
        update(GroupRect(pressGroup_));
      }
      return;
    }
    case Press::Scroll: {
      const Rect button = pressDown_ ? FavoritesScrollDownRect(Frame()) : FavoritesScrollUpRect(Frame());
      pressInside_ = ToQRect(button).contains(pos);
      const unsigned mark = pressDown_ ? ScrollDownPressed : ScrollUpPressed;
      active_->ScrollState = pressInside_ ? active_->ScrollState | mark : active_->ScrollState & ~mark;
      update(ToQRect(button));
      return;
    }
    case Press::Item:
      if (!dragZone_.contains(pos)) {
        // Out of the drag zone: the press becomes a drag.
        TWBFavoritesItem* item = active_ ? active_->Items().Items(pressItem_) : nullptr;
        EndPress(true);
        if (item) BeginItemDrag(item);
        return;
      }
      {
        const FavoritesHit hit = HitTest(pos);
        pressInside_ = (hit.flags & (wbhtItemIcon | wbhtItemLabel)) && hit.item == pressItem_;
        HotTrackItem(pressItem_, pressInside_);
      }
      return;
  }
}

void TWBFavoritesBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || press_ != Press::None) return;
  const QPoint pos = event->position().toPoint();
  const FavoritesHit hit = HitTest(pos);
  if (hit.flags & wbhtGroup) {
    press_ = Press::Header;
    pressGroup_ = groups_->Groups(hit.group);
    pressGroup_->State |= wbgsPressed;
    pressInside_ = true;
    update(GroupRect(pressGroup_));
  } else if (hit.flags & (wbhtScrollUp | wbhtScrollDown)) {
    press_ = Press::Scroll;
    pressDown_ = (hit.flags & wbhtScrollDown) != 0;
    pressInside_ = true;
    active_->ScrollState |= pressDown_ ? ScrollDownPressed : ScrollUpPressed;
    ScrollStep();  // one step at once
    if (press_ == Press::Scroll) scrollTimer_->start(ScrollButtonRepeat.firstDelayMs);
  } else if (hit.flags & (wbhtItemIcon | wbhtItemLabel)) {
    press_ = Press::Item;
    pressItem_ = hit.item;
    pressInside_ = true;
    const int dx = CurrentUiMetrics().DragDistance, dy = dx;
    dragZone_ = QRect(pos.x() - dx / 2 - dx, pos.y() - dy / 2 - dy, 3 * dx, 3 * dy);
    HotTrackItem(hit.item, true);
  } else {
    return;
  }
  qApp->installEventFilter(this);  // Escape and lost captures end the press
}

void TWBFavoritesBar::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::RightButton && press_ == Press::None) {
    const FavoritesHit hit = HitTest(pos);
    const QPoint screen = mapToGlobal(pos);
    if (hit.flags & wbhtGroup) {
      if (OnContextGroup) OnContextGroup(this, groups_->Groups(hit.group), screen.x(), screen.y());
    } else if ((hit.flags & (wbhtItemIcon | wbhtItemLabel)) && active_) {
      if (OnContextItem) OnContextItem(this, active_, active_->Items().Items(hit.item), screen.x(), screen.y());
    } else if (hit.flags & wbhtWorkArea) {
      if (OnContextGroup) OnContextGroup(this, active_, screen.x(), screen.y());
    }
    return;
  }
  if (event->button() == Qt::LeftButton && press_ != Press::None) EndPress(false);
}

void TWBFavoritesBar::EndPress(bool cancelled) {
  const Press press = press_;
  press_ = Press::None;
  qApp->removeEventFilter(this);
  scrollTimer_->stop();
  const bool inside = pressInside_ && !cancelled;
  switch (press) {
    case Press::Header: {
      TWBFavoritesGroup* group = pressGroup_;
      group->State &= ~unsigned{wbgsPressed};
      update(GroupRect(group));
      if (inside) {
        if (group->OnClick) group->OnClick(group);
        if (OnClickGroup) OnClickGroup(this, group);
        SetActiveGroup(group);
      }
      break;
    }
    case Press::Scroll:
      if (active_) active_->ScrollState &= ~unsigned{ScrollUpPressed | ScrollDownPressed};
      update();
      break;
    case Press::Item: {
      TWBFavoritesItem* item = active_ ? active_->Items().Items(pressItem_) : nullptr;
      if (hotItem_ == pressItem_) HotTrackItem(pressItem_, false);
      if (inside && item) {
        if (item->OnClick) item->OnClick(item);
        if (active_->OnClickItem) active_->OnClickItem(active_, item);
        if (OnClickGroupItem) OnClickGroupItem(this, active_, item);
      }
      break;
    }
    case Press::None: break;
  }
  pressGroup_ = nullptr;
  pressItem_ = -1;
}

void TWBFavoritesBar::ScrollStep() {
  if (!active_) return;
  ScrollViewItems(pressDown_);
  const unsigned available = pressDown_ ? ScrollDownAvailable : ScrollUpAvailable;
  if (!(ScrollDirections() & available)) EndPress(true);  // the button went: the press ends
}

void TWBFavoritesBar::leaveEvent(QEvent*) {
  if (press_ == Press::None) HotTrack({}, true);
}

bool TWBFavoritesBar::eventFilter(QObject* watched, QEvent* event) {
  if (editor_) {
    // Renaming: Enter accepts, Escape cancels, a press elsewhere accepts and is not passed on.
    if (event->type() == QEvent::KeyPress && watched == editor_) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        EndRename(true);
        return true;
      }
      if (key == Qt::Key_Escape) {
        EndRename(false);
        return true;
      }
    }
    if (event->type() == QEvent::MouseButtonPress && watched != editor_ && watched->isWidgetType()) {
      EndRename(true);
      return true;
    }
    if (event->type() == QEvent::WindowDeactivate && watched == window()) EndRename(false);
    return QWidget::eventFilter(watched, event);
  }
  if (press_ != Press::None) {
    if (event->type() == QEvent::KeyPress) {
      // An item press ends on Escape without events; other keys are dropped meanwhile.
      if (press_ != Press::Item) return false;
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) EndPress(true);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- scrolling and bringing into view ----

void TWBFavoritesBar::ScrollViewItems(bool down) {
  if (!active_ || active_->Items().Count() == 0) return;
  const unsigned scroll = ScrollDirections();
  const int top = active_->TopItem();
  if (down) {
    if (!(scroll & ScrollDownAvailable) || top >= active_->Items().Count() - 1) return;
    active_->SetTopItem(top + 1);
  } else {
    if (!(scroll & ScrollUpAvailable) || top <= 0) return;
    active_->SetTopItem(top - 1);
  }
  update();
  if (active_->OnScroll) active_->OnScroll(active_);
}

bool TWBFavoritesBar::EnsureVisible(TWBFavoritesGroup* group, TWBFavoritesItem* item, bool partial) {
  if (!group && !item) return false;
  if (!group) group = item->GetGroup();
  if (!group || group->Collection() != groups_.get() || (item && item->GetGroup() != group)) return false;
  SelectGroup(group);
  if (!item) return false;
  int first = 0, last = 0;
  FavoritesVisibleItems(FavoritesViewRect(Frame()), ItemBoxes(), group->TopItem(), partial, first, last);
  const int index = item->Index();
  if (index >= first && index <= last) return true;
  const int top = FavoritesTopToShow(index, group->TopItem(), ItemHeights(), FavoritesSpacing(SmallIcons()),
                                     FavoritesViewRect(Frame()).Height());
  group->SetTopItem(top);
  update();
  return true;
}

// ---- insertion marker ----

void TWBFavoritesBar::ShowInsertBar(TWBFavoritesItem* item, TWBFavoritesInsertBarStyle style) {
  if (item == insertItem_ && style == insertStyle_) return;
  insertItem_ = nullptr;
  insertStyle_ = TWBFavoritesInsertBarStyle::wbibsRemove;
  if (item && item->GetGroup() == active_ && style != TWBFavoritesInsertBarStyle::wbibsRemove) {
    insertItem_ = item;
    insertStyle_ = style;
  }
  update();
}

bool TWBFavoritesBar::GetInsertBar(TWBFavoritesItem*& item, TWBFavoritesInsertBarStyle& style) const {
  item = insertItem_;
  style = insertStyle_;
  return insertItem_ != nullptr;
}

// ---- renaming ----

void TWBFavoritesBar::RenameGroup(TWBFavoritesGroup* group) {
  if (!group || group->Collection() != groups_.get() || editor_) return;
  renameGroup_ = group;
  renameItem_ = nullptr;
  editor_ = new QLineEdit(this);
  editor_->setMaxLength(255);
  editor_->setText(QString::fromStdString(group->Caption()));
  editor_->setGeometry(GroupRect(group));
  editor_->selectAll();
  editor_->show();
  focusBefore_ = QApplication::focusWidget();
  editor_->setFocus();
  qApp->installEventFilter(this);
}

void TWBFavoritesBar::RenameGroupItem(TWBFavoritesGroup* group, TWBFavoritesItem* item) {
  if (editor_) EndRename(false);
  if (!EnsureVisible(group, item, false)) return;
  renameGroup_ = group;
  renameItem_ = item;
  editor_ = new QLineEdit(this);
  editor_->setText(QString::fromStdString(item->ShownCaption()));
  const auto boxes = ItemBoxes();
  QRect label = ToQRect(boxes[static_cast<std::size_t>(item->Index())].label);
  label.setLeft(WorkRect().left() + 2);
  label.setRight(WorkRect().right() - 2);
  editor_->setGeometry(label.adjusted(0, -2, 0, 4));
  editor_->selectAll();
  editor_->show();
  focusBefore_ = QApplication::focusWidget();
  editor_->setFocus();
  qApp->installEventFilter(this);
}

void TWBFavoritesBar::EndRename(bool accept) {
  if (!editor_) return;
  qApp->removeEventFilter(this);
  QLineEdit* editor = editor_;
  editor_ = nullptr;
  std::string name = accept ? editor->text().left(255).toStdString() : std::string();
  if (focusBefore_) focusBefore_->setFocus();
  focusBefore_ = nullptr;
  TWBFavoritesGroup* group = renameGroup_;
  TWBFavoritesItem* item = renameItem_;
  renameGroup_ = nullptr;
  renameItem_ = nullptr;
  editor->hide();
  editor->deleteLater();
  if (destroying_) return;
  if (item) {
    if (OnGroupItemRename) OnGroupItemRename(this, group, item, name);
    if (!name.empty()) item->SetUserCaption(name);
  } else if (group) {
    if (OnGroupRename) OnGroupRename(this, group, name);
    if (!name.empty()) group->SetCaption(name);
  }
}

// ---- drag and drop ----

void TWBFavoritesBar::BeginItemDrag(TWBFavoritesItem* item) {
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  data->setData(FavoritesItemMime, QByteArray::number(item->GetGroup()->Index()) + ' ' +
                                       QByteArray::number(item->Index()));
  drag->setMimeData(data);
  // The item as painted, held where the cursor took it.
  if (QPixmap image = DragImage(item); !image.isNull()) {
    drag->setPixmap(image);
    drag->setHotSpot(mapFromGlobal(QCursor::pos()) - ItemRect(item).topLeft());
  }
  drag->exec(Qt::MoveAction | Qt::CopyAction);
}

void TWBFavoritesBar::DoDragOver(const QPoint& point, bool accepted) {
  const FavoritesHit hit = HitTest(point);
  if (hit.flags & wbhtGroup) {
    if (!autoOpen_->isActive()) {
      autoOpen_->disconnect();
      connect(autoOpen_, &QTimer::timeout, this, [this, group = groups_->Groups(hit.group)] {
        if (group != active_ && groups_->IndexOf(group) >= 0) SetActiveGroup(group);
      });
      autoOpen_->start();
    }
  } else {
    autoOpen_->stop();
  }
  if (active_ && (hit.flags & (wbhtBeforeItem | wbhtAfterItems))) {
    if (accepted) {
      const int index = hit.item + ((hit.flags & wbhtAfterItems) ? 1 : 0);
      if (index != insertIndex_) {
        insertIndex_ = index;
        const bool after = (hit.flags & wbhtAfterItems) != 0;
        ShowInsertBar(active_->Items().Items(hit.item),
                      after ? TWBFavoritesInsertBarStyle::wbibsBelow : TWBFavoritesInsertBarStyle::wbibsAbove);
      }
    }
  } else if (insertIndex_ >= 0) {
    insertIndex_ = -1;
    ShowInsertBar(nullptr, TWBFavoritesInsertBarStyle::wbibsRemove);
  }
  if (hit.flags & (wbhtItemIcon | wbhtItemLabel)) {
    if (hit.item != hotItem_) HotTrackItem(hit.item, false);
  } else if (hotItem_ >= 0) {
    UnHotTrackItem();
  }
}

void TWBFavoritesBar::DragLeft() {
  droppedIndex_ = insertIndex_;
  insertIndex_ = -1;
  ShowInsertBar(nullptr, TWBFavoritesInsertBarStyle::wbibsRemove);
  autoOpen_->stop();
}

void TWBFavoritesBar::dragEnterEvent(QDragEnterEvent* event) {
  insertIndex_ = -1;
  event->acceptProposedAction();
}

void TWBFavoritesBar::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint pos = event->position().toPoint();
  const FavoritesHit hit = HitTest(pos);
  bool accept = false;
  TWBFavoritesGroup* group = (hit.flags & wbhtGroup) ? groups_->Groups(hit.group) : active_;
  if ((hit.flags & (wbhtItemIcon | wbhtItemLabel)) && active_) {
    if (OnDragOverItem) OnDragOverItem(this, event->source(), active_, active_->Items().Items(hit.item), accept);
  } else if (group && (hit.flags & (wbhtGroup | wbhtWorkArea))) {
    if (OnDragOverGroup) OnDragOverGroup(this, event->source(), group, insertIndex_, accept);
  }
  DoDragOver(pos, accept);
  if (accept)
    event->acceptProposedAction();
  else
    event->ignore();
}

void TWBFavoritesBar::dragLeaveEvent(QDragLeaveEvent*) { DragLeft(); }

void TWBFavoritesBar::dropEvent(QDropEvent* event) {
  const int insert = insertIndex_;
  DragLeft();
  autoOpen_->stop();
  const FavoritesHit hit = HitTest(event->position().toPoint());
  if ((hit.flags & (wbhtItemIcon | wbhtItemLabel)) && active_) {
    if (OnDragDropItem) OnDragDropItem(this, event->source(), active_, active_->Items().Items(hit.item));
  } else {
    TWBFavoritesGroup* group = (hit.flags & wbhtGroup) ? groups_->Groups(hit.group) : active_;
    if (OnDragDropGroup && group) OnDragDropGroup(this, event->source(), group, insert);
  }
  event->acceptProposedAction();
}

// ---- painting ----

void TWBFavoritesBar::PaintHeader(QPainter& painter, const TWBFavoritesGroup* group, const QRect& rect,
                                  unsigned look) const {
  const QPalette& pal = palette();
  const bool hot = look & 1, active = look & 2, pressed = look & 4;
  // The separator row below the face.
  painter.fillRect(QRect(rect.left() + (active ? 1 : 0), rect.bottom(), rect.width(), 1), Sys(COLOR_BTNSHADOW, pal));
  QRect face(rect.left(), rect.top(), rect.width(), rect.height() - 1);
  int outerTL = COLOR_BTNHIGHLIGHT, outerR = COLOR_BTNSHADOW, outerB = COLOR_BTNSHADOW;
  int innerTL = COLOR_3DLIGHT, innerR = COLOR_3DLIGHT, innerB = COLOR_3DLIGHT;
  if (active) outerB = COLOR_3DDKSHADOW, innerB = COLOR_BTNSHADOW;
  if (hot) outerR = outerB = COLOR_3DDKSHADOW, innerR = innerB = COLOR_BTNSHADOW;
  if (pressed) {
    outerTL = COLOR_3DDKSHADOW, outerR = outerB = COLOR_BTNHIGHLIGHT;
    innerTL = COLOR_BTNSHADOW, innerR = innerB = COLOR_3DLIGHT;
  }
  auto frame = [&](QRect r, int tl, int right, int bottom) {
    painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), Sys(tl, pal));
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), Sys(tl, pal));
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height() - 1), Sys(right, pal));
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Sys(bottom, pal));
  };
  frame(face, outerTL, outerR, outerB);
  frame(face.adjusted(1, 1, -1, -1), innerTL, innerR, innerB);
  const QRect inside = face.adjusted(2, 2, -2, -2);
  painter.fillRect(inside, Sys(COLOR_BTNFACE, pal));
  painter.setPen(pal.color(QPalette::ButtonText));
  painter.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(QString::fromStdString(group->Caption()), Qt::ElideRight,
                                            inside.width()));
}

void TWBFavoritesBar::PaintItems(QPainter& painter) const {
  if (!active_) return;
  const auto boxes = ItemBoxes();
  const Rect view = FavoritesViewRect(Frame());
  painter.save();
  painter.setClipRect(ToQRect(view));
  const auto& images = SmallIcons() ? SmallImages : Images;
  for (int i = active_->TopItem(); i < static_cast<int>(boxes.size()); ++i) {
    const FavoritesItemBox& box = boxes[static_cast<std::size_t>(i)];
    const TWBFavoritesItem* item = active_->Items().Items(i);
    const int image = item->Image();
    const QIcon icon = image >= 0 && image < static_cast<int>(images.size()) ? images[static_cast<std::size_t>(image)]
                                                                             : DefaultImage(SmallIcons());
    icon.paint(&painter, ToQRect(box.icon));
    painter.setPen(Sys(COLOR_WINDOW, palette()));
    painter.drawText(ToQRect(box.label).adjusted(0, 0, 1, 1),
                     Qt::TextWordWrap | (SmallIcons() ? Qt::AlignLeft : Qt::AlignHCenter),
                     QString::fromStdString(item->ShownCaption()));
    if (i == hotItem_) {
      QRect frame = ItemBoxFrame(i);
      EdgePainter::DrawEdge(painter, frame, hotPressed_ ? BDR_SUNKENINNER : BDR_RAISEDOUTER, BF_RECT, palette());
    }
  }
  painter.restore();
}

void TWBFavoritesBar::PaintInsertBar(QPainter& painter) const {
  if (!insertItem_ || insertItem_->GetGroup() != active_) return;
  const bool above = insertStyle_ == TWBFavoritesInsertBarStyle::wbibsAbove;
  const int spacing = FavoritesSpacing(SmallIcons());
  const Rect gap = FavoritesInsertGap(ItemBoxes()[static_cast<std::size_t>(insertItem_->Index())].bounds,
                                      FavoritesWorkArea(Frame()), spacing, above);
  const int h = gap.Height();
  const bool first = insertItem_->Index() == active_->TopItem(), last = insertItem_->Index() == active_->Items().Count() - 1;
  const int y = above && first ? gap.top : !above && last ? gap.bottom : gap.top + h / 2;
  painter.save();
  painter.setClipRect(WorkRect());
  painter.setPen(Qt::black);
  painter.setBrush(Qt::black);
  painter.drawPolygon(QPolygon({QPoint(gap.left, gap.top), QPoint(gap.left + h, y), QPoint(gap.left, gap.bottom)}));
  painter.drawLine(gap.left + h, y, gap.right - h, y);
  painter.drawPolygon(QPolygon({QPoint(gap.right, gap.top), QPoint(gap.right, gap.bottom), QPoint(gap.right - h, y)}));
  painter.restore();
}

void TWBFavoritesBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  painter.fillRect(rect(), Sys(COLOR_BTNSHADOW, pal));
  if (BorderStyle == TWBFavoritesBorderStyle::wbbsThin) {
    QRect r = rect();
    EdgePainter::DrawEdge(painter, r, BDR_SUNKENOUTER, BF_RECT, pal);
  }
  const FavoritesFrame f = Frame();
  painter.save();
  painter.setClipRect(ToQRect(f.client));
  for (int i = 0; i < groups_->Count(); ++i) {
    const TWBFavoritesGroup* g = groups_->Groups(i);
    unsigned look = i == f.active ? 2 : 0;
    if (g->State & wbgsHot) look |= 1;
    if (g->State & wbgsPressed) look |= 4;
    PaintHeader(painter, g, ToQRect(FavoritesHeaderRect(f, i)), look);
  }
  if (active_) {
    const QRect work = WorkRect();
    painter.fillRect(work, Sys(COLOR_BTNSHADOW, pal));
    painter.fillRect(QRect(work.left() - 1, work.top() - 1, 1, work.height() + 1), Sys(COLOR_3DDKSHADOW, pal));
    if (slide_) {
      // The slide: the next header travels across the work area.
      const int offset = slide_->currentValue().toInt();
      painter.fillRect(QRect(work.left(), work.bottom() - offset, work.width(), HeaderHeight()), Sys(COLOR_BTNFACE, pal));
    } else {
      PaintItems(painter);
      PaintInsertBar(painter);
      const unsigned scroll = ScrollDirections();
      auto arrow = [&](const Rect& r, bool up, bool pushed) {
        QRect q = ToQRect(r);
        painter.fillRect(q, Sys(COLOR_BTNFACE, pal));
        QRect edge = q;
        EdgePainter::DrawEdge(painter, edge, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT, pal);
        QStyleOption option;
        option.rect = q.adjusted(3, 3, -3, -3).translated(pushed ? 1 : 0, pushed ? 1 : 0);
        option.palette = pal;
        option.state = QStyle::State_Enabled;
        style()->drawPrimitive(up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &option, &painter, this);
      };
      if (scroll & ScrollUpAvailable) arrow(FavoritesScrollUpRect(f), true, active_->ScrollState & ScrollUpPressed);
      if (scroll & ScrollDownAvailable)
        arrow(FavoritesScrollDownRect(f), false, active_->ScrollState & ScrollDownPressed);
    }
  }
  painter.restore();
}

}  // namespace korvane::components
