#include "components/choices/options_list.h"

#include <QtCore/QAbstractListModel>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

#include "components/core/ui_ground.h"

namespace korvane::components {

namespace {
constexpr int DescriptionFlags = Qt::TextWordWrap | Qt::TextExpandTabs;

QString WithoutAccelerator(QString caption) {
  caption.replace("&&", QString(QChar(1)));
  caption.remove('&');
  caption.replace(QChar(1), "&");
  return caption;
}
}  // namespace

// ---- option ----

void TWbOption::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (list_) list_->UpdateItem(this);
}

void TWbOption::SetDescription(const QString& description) {
  if (description == description_) return;
  description_ = description;
  if (list_) list_->UpdateItem(this);
}

bool TWbOption::IsAccelerator(QChar key) const {
  for (qsizetype i = 0; i + 1 < caption_.size(); ++i) {
    if (caption_[i] != '&') continue;
    if (caption_[i + 1] == '&') {
      ++i;
      continue;
    }
    return caption_[i + 1].toUpper() == key.toUpper();
  }
  return false;
}

// ---- the list's model: one row per option ----

class TWbOptionsList::Model : public QAbstractListModel {
 public:
  explicit Model(TWbOptionsList* list) : QAbstractListModel(list), list_(list) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : list_->OptionCount(); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= list_->OptionCount()) return {};
    const TWbOption* option = list_->Option(index.row());
    if (role == Qt::DisplayRole) return WithoutAccelerator(option->Caption());
    if (role == Qt::ToolTipRole) return {};
    if (role == Qt::UserRole) return option->Description();
    return {};
  }
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  void RowChanged(int row) {
    const QModelIndex i = index(row);
    emit dataChanged(i, i);
    emit layoutChanged();
  }

 private:
  TWbOptionsList* list_;
};

// ---- list ----

TWbOptionsList::TWbOptionsList(QWidget* parent) : QListView(parent), model_(new Model(this)) {
  setModel(model_);
  setItemDelegate(new TWbOptionDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(false);
  setResizeMode(QListView::Adjust);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setMouseTracking(false);
  viewport()->setBackgroundRole(QPalette::Window);
  SetTabStop(false);
}

TWbOptionsList::~TWbOptionsList() = default;

TWbOption* TWbOptionsList::AddOption(const QString& caption, const QString& description) {
  options_.push_back(std::make_unique<TWbOption>(nullptr));
  TWbOption* option = options_.back().get();
  option->SetCaption(caption);
  option->SetDescription(description);
  option->list_ = this;
  UpdateItems();
  return option;
}

void TWbOptionsList::ClearOptions() {
  options_.clear();
  UpdateItems();
}

void TWbOptionsList::UpdateItem(TWbOption* option) {
  for (int i = 0; i < OptionCount(); ++i) {
    if (Option(i) == option) {
      model_->RowChanged(i);
      RebuildAccelerators();
      return;
    }
  }
  UpdateItems();
}

void TWbOptionsList::UpdateItems() {
  TWbOption* chosen = Selected();
  model_->Reset();
  SetSelected(chosen);
  RebuildAccelerators();
}

void TWbOptionsList::RebuildAccelerators() {
  for (QShortcut* s : accelerators_) delete s;
  accelerators_.clear();
  for (int i = 0; i < OptionCount(); ++i) {
    const QKeySequence keys = QKeySequence::mnemonic(Option(i)->Caption());
    if (keys.isEmpty()) continue;
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, i] {
      if (!isEnabled() || !isVisible()) return;
      SetSelected(Option(i));
      setFocus(Qt::ShortcutFocusReason);
    });
    accelerators_.push_back(shortcut);
  }
}

TWbOption* TWbOptionsList::Selected() const {
  const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
  if (rows.isEmpty() || rows.front().row() >= OptionCount()) return nullptr;
  return Option(rows.front().row());
}

void TWbOptionsList::SetSelected(TWbOption* option) {
  if (!option) {
    selectionModel()->clearSelection();
    viewport()->update();
    return;
  }
  for (int i = 0; i < OptionCount(); ++i) {
    if (Option(i) != option) continue;
    selectionModel()->setCurrentIndex(model_->index(i), QItemSelectionModel::ClearAndSelect);
    viewport()->update();
    return;
  }
}

void TWbOptionsList::SetLayout(TTextLayout layout) {
  if (layout == layout_) return;
  layout_ = layout;
  viewport()->update();
}

void TWbOptionsList::SetTabStop(bool value) {
  tabStop_ = value;
  setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
}

OptionMetrics TWbOptionsList::Metrics() const {
  const UiMetrics& ui = CurrentUiMetrics();
  return OptionMetrics{ui.SmallIconSize, ui.FrameSize, ui.FrameSize, ui.EdgeSize};
}

QFont TWbOptionsList::BoldFont() const {
  QFont bold = font();
  bold.setBold(true);
  return bold;
}

QRect TWbOptionsList::DisplayRect() const { return viewport()->rect(); }

QRect TWbOptionsList::ButtonRectOf(int row) const {
  const QRect item = visualRect(model_->index(row));
  const OptionMetrics m = Metrics();
  const QRect display = DisplayRect();
  const Rect text{display.left(), item.top() + m.edgeHeight, display.right() + 1, item.bottom() + 1 - m.edgeHeight};
  Rect mark = OptionButtonRect(text, layout_, m);
  return QRect(mark.left + 2, mark.top + 2, mark.Width() - 4, mark.Height() - 4);
}

void TWbOptionsList::EnsureVisible(int row) {
  std::vector<int> heights;
  for (int i = 0; i < OptionCount(); ++i) heights.push_back(visualRect(model_->index(i)).height());
  const int top = std::max(0, indexAt(QPoint(1, 1)).row());
  const int newTop = OptionTopToShow(row, top, heights, viewport()->height());
  if (newTop < 0) return;
  int y = 0;
  for (int i = 0; i < newTop; ++i) y += heights[static_cast<std::size_t>(i)];
  verticalScrollBar()->setValue(y);
}

void TWbOptionsList::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    if (pressedRow_ >= 0) EndPress();
    return;
  }
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  EnsureVisible(index.row());
  pressedRow_ = index.row();
  pushed_ = true;
  focusByClick_ = true;
  setFocus(Qt::MouseFocusReason);
  viewport()->update();
}

void TWbOptionsList::mouseMoveEvent(QMouseEvent* event) {
  if (pressedRow_ < 0) return;
  const bool inside = visualRect(model_->index(pressedRow_)).contains(event->position().toPoint());
  if (inside != pushed_) {
    pushed_ = inside;
    viewport()->update();
  }
}

void TWbOptionsList::mouseReleaseEvent(QMouseEvent* event) {
  if (pressedRow_ < 0) return;
  const int row = pressedRow_;
  const bool inside =
      event->button() == Qt::LeftButton && visualRect(model_->index(row)).contains(event->position().toPoint());
  EndPress();
  if (inside) Choose(row);
}

void TWbOptionsList::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TWbOptionsList::Choose(int row) {
  selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
  viewport()->update();
}

void TWbOptionsList::EndPress() {
  pressedRow_ = -1;
  pushed_ = false;
  viewport()->update();
}

void TWbOptionsList::keyPressEvent(QKeyEvent* event) {
  if (pressedRow_ >= 0) {
    // While the button is held every key is swallowed; Escape ends the press.
    if (event->key() == Qt::Key_Escape) EndPress();
    return;
  }
  const int before = currentIndex().row();
  const TWbOption* chosenBefore = Selected();
  QListView::keyPressEvent(event);
  if (Selected() != chosenBefore || currentIndex().row() != before) {
    if (currentIndex().isValid() && !Selected()) Choose(currentIndex().row());
    SetTabStop(Selected() != nullptr);
    if (OnChange) OnChange(this);
    if (OnClick) OnClick(this);
  }
}

void TWbOptionsList::focusInEvent(QFocusEvent* event) {
  if (!focusByClick_) {
    if (const TWbOption* chosen = Selected())
      for (int i = 0; i < OptionCount(); ++i)
        if (Option(i) == chosen) EnsureVisible(i);
  }
  QListView::focusInEvent(event);
}

void TWbOptionsList::focusOutEvent(QFocusEvent* event) {
  focusByClick_ = false;
  QListView::focusOutEvent(event);
}

void TWbOptionsList::changeEvent(QEvent* event) {
  QListView::changeEvent(event);
  if (event->type() == QEvent::FontChange) model_->Reset();
}

void TWbOptionsList::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  doItemsLayout();
}

// ---- delegate ----

QSize TWbOptionDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const OptionMetrics m = list_->Metrics();
  const int width = OptionTextWidth(list_->DisplayRect().width(), m);
  const QFontMetrics bold(list_->BoldFont());
  const int caption = bold.height();
  const QString description = index.data(Qt::UserRole).toString();
  int descriptionHeight = 0;
  if (!description.isEmpty())
    descriptionHeight = list_->fontMetrics()
                            .boundingRect(QRect(0, 0, std::max(1, width), 100000), DescriptionFlags, description)
                            .height();
  return {list_->DisplayRect().width(), OptionEntryHeight(caption, descriptionHeight, m)};
}

void TWbOptionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const OptionMetrics m = list_->Metrics();
  const QRect item = option.rect;
  painter->fillRect(item, list_->palette().color(QPalette::Window));
  const QRect display = list_->DisplayRect();
  QRect text(display.left() + m.smallIcon + m.frameWidth, item.top() + m.edgeHeight,
             display.width() - m.smallIcon - m.frameWidth, item.height() - 2 * m.edgeHeight);
  painter->setPen(list_->palette().color(QPalette::WindowText));
  painter->setFont(list_->BoldFont());
  const QFontMetrics bold(list_->BoldFont());
  const QString caption = bold.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width());
  painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, caption);
  const QString description = index.data(Qt::UserRole).toString();
  if (!description.isEmpty()) {
    painter->setFont(list_->font());
    painter->drawText(text.adjusted(0, bold.height() + m.frameHeight, 0, 0), DescriptionFlags, description);
  }
  if ((option.state & QStyle::State_HasFocus) && !list_->FocusFromClick()) {
    QStyleOptionFocusRect focus;
    focus.rect = text.adjusted(-m.edgeHeight, -m.edgeHeight, m.edgeHeight, m.edgeHeight);
    focus.palette = list_->palette();
    list_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, list_);
  }
  QStyleOptionButton mark;
  mark.rect = list_->ButtonRectOf(index.row());
  mark.palette = list_->palette();
  const bool chosen = list_->selectionModel()->isSelected(index);
  mark.state = QStyle::State_Enabled | (chosen ? QStyle::State_On : QStyle::State_Off);
  if (list_->PressedRow() == index.row() && list_->PressedLook()) mark.state |= QStyle::State_Sunken;
  list_->style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &mark, painter, list_);
}

}  // namespace korvane::components
