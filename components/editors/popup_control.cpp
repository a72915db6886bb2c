#include "components/editors/popup_control.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QWidget>

#include "components/base/popup_buttons.h"
#include "components/base/qt_rect.h"
#include "components/editors/combo_editor.h"
#include "foundation/core/trace.h"

namespace korvane::components {

namespace {

QRect WorkAreaOf(const QWidget* widget) {
  const QScreen* screen = widget ? widget->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

/// The popup's window: forwards what happens to it to its TPopupControl.
class PopupWindow : public QWidget {
 public:
  explicit PopupWindow(TPopupControl& control) : QWidget(nullptr, Qt::Popup), control_(control) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    control_.Guard([&] { control_.PaintWindow(painter); });
  }
  void keyPressEvent(QKeyEvent* event) override {
    event->accept();
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (event->key() == Qt::Key_Escape || (alt && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down))) {
      control_.CloseDropDown(true);
      return;
    }
    control_.Guard([&] {
      if (control_.KeyDown(event)) return;
      const QString text = event->text();
      if (!text.isEmpty()) control_.KeyChar(text.at(0), event->modifiers());
    });
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    event->accept();
    control_.Guard([&] { control_.KeyUp(event); });
  }
  void mousePressEvent(QMouseEvent* event) override {
    // The toolkit closes the popup itself on a press outside it.
    if (!rect().contains(event->position().toPoint())) {
      QWidget::mousePressEvent(event);
      return;
    }
    control_.trackingOpeningPress_ = false;
    control_.Guard([&] { control_.MousePress(event); });
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (control_.trackingOpeningPress_) {
      control_.TrackOpeningPress(event->globalPosition().toPoint(), false);
      return;
    }
    control_.Guard([&] { control_.MouseMove(event); });
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (control_.trackingOpeningPress_) {
      control_.TrackOpeningPress(event->globalPosition().toPoint(), true);
      return;
    }
    control_.Guard([&] { control_.MouseRelease(event); });
  }
  void wheelEvent(QWheelEvent* event) override {
    event->accept();
    control_.Guard([&] { control_.Wheel(event); });
  }
  void resizeEvent(QResizeEvent*) override {
    control_.Guard([&] { control_.Resized(); });
  }
  void hideEvent(QHideEvent* event) override {
    QWidget::hideEvent(event);
    // Hidden by the toolkit (a press outside, another popup's end): cancelled.
    if (control_.open_ && !control_.finishing_) control_.Finish(true);
  }

 private:
  TPopupControl& control_;
};

TPopupControl::TPopupControl(TWBCustomComboEditor* owner)
    : owner_(owner), window_(std::make_unique<PopupWindow>(*this)) {
  if (owner) window_->setFont(owner->font());
}

TPopupControl::~TPopupControl() = default;

TWBCustomComboEditor* TPopupControl::Owner() const { return owner_.data(); }
QWidget* TPopupControl::Window() const { return window_.get(); }
QString TPopupControl::GetOwnerText() const { return owner_ ? owner_->text() : QString(); }
QFont TPopupControl::GetOwnerFont() const { return owner_ ? owner_->font() : QApplication::font(); }

int TPopupControl::HitTest(const QPoint&) { return 0; }

bool TPopupControl::Initialize(const QString& text, char) {
  savedText_ = text;
  return true;
}

void TPopupControl::OnCloseDropDown(bool cancelled) {
  if (cancelled) SetOwnerText(savedText_);
}

void TPopupControl::SetOwnerText(const QString& text) {
  if (owner_) owner_->SetText(text);
}

bool TPopupControl::KeyDown(QKeyEvent*) { return false; }
bool TPopupControl::KeyChar(QChar, Qt::KeyboardModifiers) { return false; }
bool TPopupControl::KeyUp(QKeyEvent*) { return false; }
void TPopupControl::MousePress(QMouseEvent*) {}
void TPopupControl::MouseMove(QMouseEvent*) {}
void TPopupControl::MouseRelease(QMouseEvent*) {}
void TPopupControl::Wheel(QWheelEvent*) {}

void TPopupControl::Invalidate() { window_->update(); }

void TPopupControl::OpenChoiceList(const QRect& button, int count, int selected, int maxRows,
                                   std::function<QString(int)> textOf, std::function<void(int)> chosen) {
  choiceList_ = std::make_unique<TPopupList>(*this, std::move(textOf));
  choiceList_->GetSelection(count, selected, maxRows, QRect(window_->mapToGlobal(button.topLeft()), button.size()),
                            [this, chosen](int index) { Guard([&] { chosen(index); }); });
}

void TPopupControl::CloseChoiceList() { choiceList_.reset(); }

void TPopupControl::PositionControl() {
  if (!owner_) return;
  const QRect editor(owner_->mapToGlobal(QPoint(0, 0)), owner_->size());
  const QSize size = GetSize();
  const PopupPlacement placement =
      components::PositionControl(ToRect(editor), ToRect(WorkAreaOf(owner_)), size.width(), size.height(),
                                  GetDefaultAlignment());
  droppedAbove_ = placement.droppedAbove;
  slide_ = placement.slide;
  window_->setGeometry(ToQRect(placement.rect));
}

bool TPopupControl::Activate(bool fMouse, char chActivate) {
  if (!owner_) return false;
  if (!Initialize(owner_->text(), chActivate)) return false;
  owner_->DrawDropButton(TWBDropButtonState::dbsPressed);
  owner_->FireDropDown();
  OnPreShow();
  open_ = true;
  window_->show();
  if (CurrentUiMetrics().Animation) {
    // The slide: the window grows from the editor's edge over 200 ms.
    const QRect end = window_->geometry();
    QRect start = end;
    if (slide_ & SlideBottomToTop)
      start.setTop(end.bottom());
    else
      start.setBottom(end.top());
    auto* slide = new QPropertyAnimation(window_.get(), "geometry", window_.get());
    slide->setDuration(200);
    slide->setStartValue(start);
    slide->setEndValue(end);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
  }
  window_->activateWindow();
  window_->setFocus(Qt::PopupFocusReason);
  OnPostShow();
  trackingOpeningPress_ = fMouse;
  buttonPressedLook_ = true;
  if (!fMouse) owner_->DrawDropButton(TWBDropButtonState::dbsNone);
  return true;
}

void TPopupControl::TrackOpeningPress(const QPoint& global, bool released) {
  if (!owner_) return;
  const bool overButton = owner_->GetDropButtonScreenRect().contains(global);
  const bool overPopup = window_->geometry().contains(global);
  if (released || overPopup) {
    trackingOpeningPress_ = false;
    owner_->DrawDropButton(TWBDropButtonState::dbsNone);
    return;
  }
  if (overButton != buttonPressedLook_) {
    buttonPressedLook_ = overButton;
    owner_->DrawDropButton(overButton ? TWBDropButtonState::dbsPressed : TWBDropButtonState::dbsNone);
  }
}

void TPopupControl::CloseDropDown(bool cancel) {
  if (open_ && !finishing_) Finish(cancel);
}

void TPopupControl::Fail() {
  DebugOut("Drop-down closed after a failure: " + CurrentExceptionMessage());
  if (open_ && !finishing_) {
    Finish(true);
  } else if (!open_ && owner_) {
    owner_->DrawDropButton(TWBDropButtonState::dbsNone);
  }
}

void TPopupControl::Finish(bool cancelled) {
  finishing_ = true;
  CloseChoiceList();
  trackingOpeningPress_ = false;
  try {
    OnCloseDropDown(cancelled);
  } catch (...) {
    DebugOut("Closing a drop-down failed: " + CurrentExceptionMessage());
    if (!cancelled) {
      cancelled = true;
      TPopupControl::OnCloseDropDown(true);
    }
  }
  window_->hide();
  open_ = false;
  if (TWBCustomComboEditor* owner = owner_.data()) {
    owner->DrawDropButton(TWBDropButtonState::dbsNone);
    owner->setFocus(Qt::PopupFocusReason);
    owner->selectAll();
    try {
      owner->FireCloseUp(cancelled);
    } catch (...) {
      DebugOut("A close-up handler failed: " + CurrentExceptionMessage());
    }
    if (owner->Popup() == this) owner->PopupClosed();
  }
}

// ---- choice list ----

namespace {

class CountModel : public QAbstractListModel {
 public:
  explicit CountModel(TPopupList::TextOf textOf) : textOf_(std::move(textOf)) {}
  void SetCount(int count) {
    beginResetModel();
    count_ = count;
    endResetModel();
  }
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) return textOf_(index.row());
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
  }

 private:
  TPopupList::TextOf textOf_;
  int count_ = 0;
};

// The list follows the mouse and answers on the release. When it holds more
// rows than it shows, an arrow band at the top and/or bottom says so, and
// holding the mouse beyond the rows scrolls one row per tick.
class ChoiceListWindow : public QListView {
 public:
  explicit ChoiceListWindow(std::function<void(int)> done) : QListView(nullptr), done_(std::move(done)) {
    setWindowFlags(Qt::Popup);
    setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setUniformItemSizes(true);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    scrollTimer_.setInterval(ListScrollRepeat.repeatMs);
    QObject::connect(&scrollTimer_, &QTimer::timeout, this, [this] { ScrollTick(); });
  }
  void Start(int rowsFit, int rowHeight) {
    rowsFit_ = rowsFit;
    rowHeight_ = rowHeight;
    UpdateBands();
    scrollTimer_.start();
  }
  int TopIndex() const { return verticalScrollBar()->value(); }
  int Bands() const { return bands_; }
  void Finish(int index) {
    if (finished_) return;
    finished_ = true;
    scrollTimer_.stop();
    hide();
    if (done_) done_(index);
  }

 protected:
  bool event(QEvent* event) override {
    // Presses, moves and releases over the bands or outside the list reach
    // the list itself rather than its rows.
    switch (event->type()) {
      case QEvent::MouseMove:
        Hover(viewport()->mapFrom(this, static_cast<QMouseEvent*>(event)->position().toPoint()));
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        Release(viewport()->mapFrom(this, static_cast<QMouseEvent*>(event)->position().toPoint()));
        return true;
      case QEvent::Paint: {
        const bool handled = QListView::event(event);
        PaintBands();
        return handled;
      }
      default:
        return QListView::event(event);
    }
  }
  void mouseMoveEvent(QMouseEvent* event) override { Hover(event->position().toPoint()); }
  void mousePressEvent(QMouseEvent* event) override {
    if (!viewport()->rect().contains(event->position().toPoint())) return Release(event->position().toPoint());
    Hover(event->position().toPoint());
  }
  void mouseReleaseEvent(QMouseEvent* event) override { Release(event->position().toPoint()); }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) return Finish(-1);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
      return Finish(currentIndex().isValid() ? currentIndex().row() : -1);
    QListView::keyPressEvent(event);
    UpdateBands();
  }
  void scrollContentsBy(int dx, int dy) override {
    QListView::scrollContentsBy(dx, dy);
    UpdateBands();
  }
  void hideEvent(QHideEvent* event) override {
    QListView::hideEvent(event);
    Finish(-1);
  }

 private:
  // `point` in the rows' coordinates; outside them nothing is highlighted.
  void Hover(const QPoint& point) {
    setCurrentIndex(viewport()->rect().contains(point) ? indexAt(point) : QModelIndex());
    UpdateBands();
  }
  void Release(const QPoint& point) {
    const QModelIndex index = indexAt(point);
    Finish(viewport()->rect().contains(point) && index.isValid() ? index.row() : -1);
  }
  void ScrollTick() {
    const int y = viewport()->mapFromGlobal(QCursor::pos()).y();
    QScrollBar* bar = verticalScrollBar();
    if (y < 0)
      bar->setValue(bar->value() - 1);
    else if (y >= viewport()->height())
      bar->setValue(bar->value() + 1);
  }
  void UpdateBands() {
    if (rowHeight_ <= 0) return;
    const int bands = GetScrolls(TopIndex(), model() ? model()->rowCount() : 0, rowsFit_);
    if (bands == bands_) return;
    bands_ = bands;
    setViewportMargins(0, bands & 1 ? rowHeight_ : 0, 0, bands & 2 ? rowHeight_ : 0);
    update();
  }
  void PaintBands() {
    if (!bands_) return;
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const QColor face = palette().color(QPalette::Button);
    const QColor ink = palette().color(QPalette::ButtonText);
    const QColor line = palette().color(QPalette::WindowText);
    if (bands_ & 1) {
      const QRect band(inner.left(), inner.top(), inner.width(), rowHeight_);
      painter.fillRect(band, face);
      PaintArrowGlyph(painter, band.center(), ArrowGlyph::Up, ink);
      painter.fillRect(band.left(), band.bottom(), band.width(), 1, line);
    }
    if (bands_ & 2) {
      const QRect band(inner.left(), inner.bottom() + 1 - rowHeight_, inner.width(), rowHeight_);
      painter.fillRect(band, face);
      PaintArrowGlyph(painter, band.center(), ArrowGlyph::Down, ink);
      painter.fillRect(band.left(), band.top(), band.width(), 1, line);
    }
  }

  std::function<void(int)> done_;
  bool finished_ = false;
  QTimer scrollTimer_;
  int rowsFit_ = 0;
  int rowHeight_ = 0;
  int bands_ = 0;
};

}  // namespace

struct TPopupList::Impl {
  TPopupControl& owner;
  CountModel model;
  std::unique_ptr<ChoiceListWindow> window;
  Impl(TPopupControl& o, TextOf textOf) : owner(o), model(std::move(textOf)) {}
};

TPopupList::TPopupList(TPopupControl& owner, TextOf textOf) : impl_(std::make_unique<Impl>(owner, std::move(textOf))) {}
TPopupList::~TPopupList() = default;

QWidget* TPopupList::ListWindow() const { return impl_->window.get(); }

void TPopupList::GetSelection(int count, int selected, int maxRows, const QRect& rect, Chosen chosen) {
  impl_->model.SetCount(count);
  impl_->window = std::make_unique<ChoiceListWindow>([chosen](int index) {
    if (chosen) chosen(index);
  });
  auto* list = impl_->window.get();
  list->setModel(&impl_->model);
  list->setFont(impl_->owner.GetOwnerFont());
  const int rowHeight = rect.height();
  list->setStyleSheet(QString());
  list->setGridSize(QSize(rect.width(), rowHeight));
  const CenteredList placed = CenterItem(ToRect(rect), selected, maxRows, count, ToRect(WorkAreaOf(impl_->owner.Window())));
  QRect r = ToQRect(placed.rect).adjusted(-1, -1, 1, 1);
  list->setGeometry(r);
  list->show();
  list->verticalScrollBar()->setValue(std::max(0, placed.firstVisible));
  list->Start(placed.rows, rowHeight);
  if (selected >= 0 && selected < count) list->setCurrentIndex(impl_->model.index(selected, 0));
}

int TPopupList::TopIndex() const { return impl_->window ? impl_->window->TopIndex() : 0; }
int TPopupList::ArrowBands() const { return impl_->window ? impl_->window->Bands() : 0; }

}  // namespace korvane::components
