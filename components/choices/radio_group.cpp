#include "components/choices/radio_group.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>

#include "components/base/edge_painter.h"
#include "components/core/choice_layout.h"

namespace korvane::components {

// ---- group box ----

TWBCustomGroupBox::TWBCustomGroupBox(QWidget* parent) : QGroupBox(parent) { resize(185, 105); }
TWBCustomGroupBox::~TWBCustomGroupBox() = default;

void TWBCustomGroupBox::SetCaption(const QString& caption) {
  caption_ = caption;
  // The title carries the accelerator; without the border there is none.
  setTitle(showBorder_ ? caption : QString());
  update();
}

void TWBCustomGroupBox::SetShowBorder(bool value) {
  if (value == showBorder_) return;
  showBorder_ = value;
  setTitle(value ? caption_ : QString());
  ShowBorderChanged();
  update();
}

void TWBCustomGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(backgroundRole()));
  if (!showBorder_) return;
  const int h = fontMetrics().height();
  QRect frame(0, h / 2 - 1, width(), height() - (h / 2 - 1));
  // The etched frame: a highlight ring one pixel down-right under a shadow ring.
  QRect light = frame.adjusted(1, 1, 0, 0);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(light.adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(frame.adjusted(0, 0, -2, -2));
  if (caption_.isEmpty()) return;
  QString shown = caption_;
  shown.remove(QRegularExpression("&(?!&)"));
  const int w = fontMetrics().horizontalAdvance(shown);
  const int x = layoutDirection() == Qt::RightToLeft ? frame.right() - w - 8 : 8;
  const QRect textRect(x, 0, w, h);
  painter.fillRect(textRect, palette().color(backgroundRole()));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

// ---- radio group ----

TWBRadioGroup::TWBRadioGroup(QWidget* parent) : TWBCustomGroupBox(parent), group_(new QButtonGroup(this)) {
  group_->setExclusive(true);
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) { ButtonClick(id); });
}

TWBRadioGroup::~TWBRadioGroup() = default;

void TWBRadioGroup::SetItems(const QStringList& items) {
  items_ = items;
  ItemsChange();
}

void TWBRadioGroup::ItemsChange() {
  if (reading_) return;
  if (itemIndex_ >= items_.size()) itemIndex_ = static_cast<int>(items_.size()) - 1;
  UpdateButtons();
}

void TWBRadioGroup::EndLoading() {
  reading_ = false;
  UpdateButtons();
}

void TWBRadioGroup::SetItemIndex(int index) {
  if (reading_) {
    itemIndex_ = index;
    return;
  }
  index = ClampRadioIndex(index, ButtonCount());
  if (index == itemIndex_) return;
  updating_ = true;
  if (itemIndex_ >= 0 && itemIndex_ < ButtonCount()) {
    group_->setExclusive(false);
    Button(itemIndex_)->setChecked(false);
    group_->setExclusive(true);
  }
  itemIndex_ = index;
  if (index >= 0) Button(index)->setChecked(true);
  updating_ = false;
}

void TWBRadioGroup::SetColumns(int columns) {
  columns = ClampRadioColumns(columns);
  if (columns == columns_) return;
  columns_ = columns;
  ArrangeButtons();
  update();
}

void TWBRadioGroup::UpdateButtons() {
  const int count = static_cast<int>(items_.size());
  while (ButtonCount() > count) {
    QRadioButton* last = buttons_.back();
    buttons_.pop_back();
    group_->removeButton(last);
    delete last;
  }
  while (ButtonCount() < count) {
    auto* button = new QRadioButton(this);
    button->setEnabled(isEnabled());
    button->installEventFilter(this);
    group_->addButton(button, ButtonCount());
    buttons_.push_back(button);
  }
  group_->setExclusive(false);
  for (int i = 0; i < count; ++i) {
    Button(i)->setText(items_[i]);
    Button(i)->setChecked(false);
  }
  group_->setExclusive(true);
  if (itemIndex_ >= count) itemIndex_ = count - 1;
  if (itemIndex_ >= 0) {
    updating_ = true;
    Button(itemIndex_)->setChecked(true);
    updating_ = false;
  }
  ArrangeButtons();
  update();
}

void TWBRadioGroup::ArrangeButtons() {
  if (reading_ || buttons_.empty()) return;
  RadioArrangement arrangement;
  arrangement.count = ButtonCount();
  arrangement.columns = columns_;
  arrangement.width = width();
  arrangement.height = height();
  arrangement.clientWidth = width();
  arrangement.textHeight = fontMetrics().height();
  arrangement.border = ShowBorder();
  arrangement.rightToLeft = layoutDirection() == Qt::RightToLeft;
  const auto rects = ArrangeRadioButtons(arrangement);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    buttons_[i]->setGeometry(rects[i].left, rects[i].top, rects[i].Width(), rects[i].Height());
    buttons_[i]->setLayoutDirection(layoutDirection());
    buttons_[i]->show();
  }
}

void TWBRadioGroup::ButtonClick(int index) {
  if (updating_) return;
  itemIndex_ = index;
  if (OnClick) OnClick(this);
}

void TWBRadioGroup::ShowBorderChanged() {
  ArrangeButtons();
  update();
}

void TWBRadioGroup::resizeEvent(QResizeEvent* event) {
  TWBCustomGroupBox::resizeEvent(event);
  ArrangeButtons();
}

void TWBRadioGroup::changeEvent(QEvent* event) {
  TWBCustomGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) ArrangeButtons();
  if (event->type() == QEvent::EnabledChange)
    for (QRadioButton* b : buttons_) b->setEnabled(isEnabled());
}

bool TWBRadioGroup::eventFilter(QObject* watched, QEvent* event) {
  if (!CanModify()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: return true;
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Backspace) return true;
        break;
      }
      default: break;
    }
  }
  return TWBCustomGroupBox::eventFilter(watched, event);
}

}  // namespace korvane::components
