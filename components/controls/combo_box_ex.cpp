#include "components/controls/combo_box_ex.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <algorithm>

namespace korvane::components {

namespace {
constexpr int kItemRole = Qt::UserRole + 1;
constexpr int kLongestText = 260;
constexpr int kIndentStep = 10;

// Draws a row's indent and image before its caption.
class IndentDelegate : public QStyledItemDelegate {
 public:
  explicit IndentDelegate(TWBComboBoxEx* combo) : QStyledItemDelegate(combo), combo_(combo) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    auto* item = static_cast<TWBComboItem*>(index.data(kItemRole).value<void*>());
    QStyleOptionViewItem shifted = option;
    if (item) {
      shifted.rect.setLeft(shifted.rect.left() + item->Indent() * kIndentStep);
      const int image = (option.state & QStyle::State_Selected) ? item->SelectedImage() : item->Image();
      if (image >= 0 && image < static_cast<int>(combo_->Images.size())) {
        shifted.icon = combo_->Images[static_cast<std::size_t>(image)];
        shifted.features |= QStyleOptionViewItem::HasDecoration;
      }
    }
    QStyledItemDelegate::paint(p, shifted, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    return {s.width(), std::max(s.height(), combo_->ItemHeight())};
  }

 private:
  TWBComboBoxEx* combo_;
};
}  // namespace

// ---- item -------------------------------------------------------------------

TWBComboItem::~TWBComboItem() {
  destroying_ = true;
  if (!removed_) {
    const int row = Index();
    if (row >= 0) owner_->ComboBox()->removeItem(row);
  }
}

void TWBComboItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  const int row = Index();
  if (row >= 0) owner_->ComboBox()->setItemText(row, QString::fromStdString(caption));
}

int TWBComboItem::Index() const { return owner_->IndexOf(this); }

void TWBComboItem::SetIndent(int v) {
  indent_ = v;
  owner_->ComboBox()->update();
}

void TWBComboItem::SetImage(int v) {
  if (selectedImage_ == image_) selectedImage_ = v;
  image_ = v;
  owner_->ComboBox()->update();
}

TWBComboBoxEx* TWBComboItem::ComboBox() const { return owner_->ComboBox(); }

void TWBComboItem::Delete() {
  if (!destroying_) delete this;
}

// ---- items ------------------------------------------------------------------

TWBComboItem* TWBComboItems::Add() { return Insert(-1); }

TWBComboItem* TWBComboItems::Insert(int index) {
  auto* item = new TWBComboItem(this);
  const int row = index < 0 || index > Count() ? Count() : index;
  combo_->insertItem(row, QString());
  combo_->setItemData(row, QVariant::fromValue(static_cast<void*>(item)), kItemRole);
  cachedItem_ = item;
  cachedIndex_ = row;
  if (combo_->OnInsertItem) combo_->OnInsertItem(combo_, item);
  return item;
}

void TWBComboItems::Delete(int index) {
  if (TWBComboItem* item = Item(index)) item->Delete();
}

void TWBComboItems::Clear() { combo_->clear(); }

void TWBComboItems::BeginUpdate() {
  if (updates_++ == 0) combo_->setUpdatesEnabled(false);
}

void TWBComboItems::EndUpdate() {
  if (updates_ > 0 && --updates_ == 0) combo_->setUpdatesEnabled(true);
}

int TWBComboItems::IndexOf(const TWBComboItem* item) const {
  if (cachedItem_ == item && cachedIndex_ >= 0 && cachedIndex_ < Count() && Item(cachedIndex_) == item)
    return cachedIndex_;
  for (int row = 0; row < Count(); ++row) {
    if (Item(row) == item) {
      cachedItem_ = item;
      cachedIndex_ = row;
      return row;
    }
  }
  return -1;
}

int TWBComboItems::Count() const { return combo_->count(); }

TWBComboItem* TWBComboItems::Item(int index) const { return combo_->ItemOfRow(index); }

// ---- combo box --------------------------------------------------------------

TWBComboBoxEx::TWBComboBoxEx(QWidget* parent) : QComboBox(parent) {
  setModel(new QStandardItemModel(this));
  setItemDelegate(new IndentDelegate(this));
  setEditable(true);
  setMaxVisibleItems(8);
  connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex&, int first, int last) { RowsGoing(first, last); });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
    if (!editing_) {
      editing_ = true;
      if (OnBeginEdit) OnBeginEdit(this);
    }
  });
}

TWBComboBoxEx::~TWBComboBoxEx() {
  // Rows go first, so that every item is freed while the control is whole.
  disconnect(model(), nullptr, this, nullptr);
  for (int row = count() - 1; row >= 0; --row) {
    TWBComboItem* item = ItemOfRow(row);
    if (!item) continue;
    if (OnDeleteItem) OnDeleteItem(this, item);
    item->removed_ = true;
    delete item;
  }
}

QStandardItemModel* TWBComboBoxEx::Model() const { return static_cast<QStandardItemModel*>(model()); }

TWBComboItem* TWBComboBoxEx::ItemOfRow(int row) const {
  if (row < 0 || row >= count()) return nullptr;
  return static_cast<TWBComboItem*>(itemData(row, kItemRole).value<void*>());
}

void TWBComboBoxEx::RowsGoing(int first, int last) {
  for (int row = first; row <= last; ++row)
    if (TWBComboItem* item = ItemOfRow(row)) Delete(item);
}

void TWBComboBoxEx::Delete(TWBComboItem* item) {
  if (!item || item->removed_) return;
  if (OnDeleteItem) OnDeleteItem(this, item);
  item->removed_ = true;
  item->Delete();
}

void TWBComboBoxEx::SetStyle(TWBComboBoxExStyle v) {
  if (v == style_) return;
  style_ = v;
  setEditable(v == wbcbesDropDown);
  if (lineEdit()) lineEdit()->setMaxLength(maxLength_ > 0 ? maxLength_ : kLongestText);
}

void TWBComboBoxEx::SetMaxLength(int n) {
  n = std::clamp(n, 0, kLongestText);
  if (n == maxLength_) return;
  maxLength_ = n;
  if (lineEdit()) lineEdit()->setMaxLength(n > 0 ? n : kLongestText);
}

void TWBComboBoxEx::SetItemHeight(int h) {
  itemHeight_ = h;
  update();
}

bool TWBComboBoxEx::DroppedDown() const { return view() && view()->isVisible(); }

void TWBComboBoxEx::SetDroppedDown(bool v) {
  if (v) showPopup();
  else hidePopup();
  update();
}

void TWBComboBoxEx::SetExtendedStyle(unsigned bit, bool on) {
  extendedStyle_ = on ? extendedStyle_ | bit : extendedStyle_ & ~bit;
  if (completer())
    completer()->setCaseSensitivity(GetExtendedStyle(CBES_EX_CASESENSITIVE) ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QPixmap TWBComboBoxEx::CreateDragImage(const TWBComboItem* item) const {
  QPixmap image(std::max(1, width() - 2), std::max(1, itemHeight_));
  image.fill(Qt::transparent);
  if (!item) return image;
  QPainter p(&image);
  p.setFont(font());
  QRect textArea = image.rect();
  const int index = item->SelectedImage();
  if (!Images.empty()) {
    const QSize size = iconSize();
    const QRect imageArea(0, (image.height() - size.height()) / 2, size.width(), size.height());
    if (index >= 0 && index < static_cast<int>(Images.size()))
      Images[static_cast<std::size_t>(index)].paint(&p, imageArea);
    textArea.setLeft(imageArea.right() + 3);
  }
  p.setPen(palette().color(QPalette::Text));
  const QString caption = QString::fromStdString(item->Caption());
  p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             p.fontMetrics().elidedText(caption, Qt::ElideRight, textArea.width()));
  return image;
}

void TWBComboBoxEx::mousePressEvent(QMouseEvent* event) {
  dragStart_ = dragAutomatic_ && event->button() == Qt::LeftButton ? event->position().toPoint() : QPoint(-1, -1);
  QComboBox::mousePressEvent(event);
}

// An automatic drag takes the current item, shown as its drag image held
// where the cursor took the control.
void TWBComboBoxEx::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (dragStart_.x() < 0 || !(event->buttons() & Qt::LeftButton) ||
      (at - dragStart_).manhattanLength() < QApplication::startDragDistance()) {
    QComboBox::mouseMoveEvent(event);
    return;
  }
  const int row = currentIndex();
  const QPoint hotSpot = dragStart_;
  dragStart_ = QPoint(-1, -1);
  TWBComboItem* item = ItemOfRow(row);
  if (!item) return;
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  data->setData(QStringLiteral("application/x-korvane-combo-item"), QByteArray::number(row));
  drag->setMimeData(data);
  drag->setPixmap(CreateDragImage(item));
  drag->setHotSpot(hotSpot);
  drag->exec(Qt::MoveAction | Qt::CopyAction);
}

void TWBComboBoxEx::showPopup() {
  if (OnDropDown) OnDropDown(this);
  QComboBox::showPopup();
}

void TWBComboBoxEx::EndEdit(TWBComboBoxExEndEditType why) {
  if (!editing_) return;
  editing_ = false;
  const std::string text = currentText().left(kLongestText).toStdString();
  if (OnEndEdit) OnEndEdit(this, text != editStart_, currentIndex(), text, why);
}

void TWBComboBoxEx::focusInEvent(QFocusEvent* event) {
  editStart_ = currentText().toStdString();
  QComboBox::focusInEvent(event);
}

void TWBComboBoxEx::focusOutEvent(QFocusEvent* event) {
  EndEdit(wbcbKillFocus);
  QComboBox::focusOutEvent(event);
}

void TWBComboBoxEx::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) EndEdit(wbcbReturn);
  else if (event->key() == Qt::Key_Escape) EndEdit(wbcbEscape);
  QComboBox::keyPressEvent(event);
}

}  // namespace korvane::components
