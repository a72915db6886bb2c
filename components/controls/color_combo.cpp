#include "components/controls/color_combo.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QStylePainter>
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "components/base/edge_painter.h"
#include "components/core/control_texts.h"

namespace korvane::components {

namespace {
// The value of "no colour chosen".
constexpr TColor clNoColor = 0x1FFFFFFF;

struct Entry {
  int index;
  std::string name;
  TColor color;
};

Entry EntryAt(int index) {
  Entry e{index, {}, clNoColor};
  GetColorInfo(ColorEntry(index), e.name, e.color);
  return e;
}

std::string Lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

TWBColorCombo::TWBColorCombo(QWidget* parent) : QComboBox(parent) {
  // A list of fifteen rows, not the style's screen-high menu.
  setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  setMaxVisibleItems(15);
  setItemDelegate(new ColorSwatchDelegate(this));
  Fill();
  setCurrentIndex(-1);
}

void TWBColorCombo::Fill() {
  std::vector<Entry> entries;
  for (int i = 0; i < ColorEntryCount(); ++i) {
    Entry e = EntryAt(i);
    const bool system = static_cast<std::int32_t>(e.color) < 0;
    if (!system || systemColors_) entries.push_back(e);
  }
  // The list is sorted by name without regard to case.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return Lowered(a.name) < Lowered(b.name); });
  clear();
  for (const Entry& e : entries) addItem(QString::fromStdString(e.name), e.index);
}

int TWBColorCombo::EntryOfRow(int row) const {
  const QVariant v = itemData(row);
  return v.isValid() ? v.toInt() : -1;
}

TColor TWBColorCombo::Value() const {
  if (currentIndex() < 0) return clNoColor;
  return EntryAt(EntryOfRow(currentIndex())).color;
}

void TWBColorCombo::SetValue(TColor color) {
  for (int row = 0; row < count(); ++row) {
    if (EntryAt(EntryOfRow(row)).color == color) {
      setCurrentIndex(row);
      return;
    }
  }
  setCurrentIndex(-1);
}

void TWBColorCombo::SetIncludeSystem(bool on) {
  if (on == systemColors_) return;
  const TColor kept = Value();
  systemColors_ = on;
  Fill();
  SetValue(kept);
}

void TWBColorCombo::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  option.currentIcon = QIcon();
  p.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  ColorSwatchDelegate::PaintRow(p, field, currentIndex() < 0 ? -1 : EntryOfRow(currentIndex()), hasFocus(), *this);
}

void ColorSwatchDelegate::PaintRow(QPainter& p, const QRect& r, int entry, bool selected, const QWidget& widget) {
  const QPalette& pal = widget.palette();
  const QColor back = selected ? EdgePainter::ColorOf(clHighlight, pal) : pal.color(QPalette::Base);
  const QColor text = selected ? EdgePainter::ColorOf(clHighlightText, pal) : pal.color(QPalette::Text);
  p.fillRect(r, back);
  if (entry < 0) return;
  const Entry e = EntryAt(entry);
  // The swatch: from (left + 3, top + 1), as wide as the row is high, black-bordered.
  const QRect swatch(QPoint(r.left() + 3, r.top() + 1), QPoint(r.left() + 3 + r.height() - 2, r.bottom() - 1));
  p.setPen(text);
  p.drawText(QRect(swatch.right() + 1 + 3, r.top(), r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromStdString(e.name));
  p.fillRect(swatch, Qt::black);
  p.fillRect(swatch.adjusted(1, 1, -1, -1), EdgePainter::ColorOf(e.color, pal));
}

void ColorSwatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant entry = index.data(Qt::UserRole);
  const bool selected = option.state & QStyle::State_Selected;
  PaintRow(*painter, option.rect, entry.isValid() ? entry.toInt() : -1, selected, *option.widget);
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.rect = option.rect;
    focus.state = option.state;
    option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
  }
}

QSize ColorSwatchDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QFontMetrics& fm = option.fontMetrics;
  return {QStyledItemDelegate::sizeHint(option, index).width() + fm.height() + 6, std::max(fm.height(), 15) + fm.leading()};
}

}  // namespace korvane::components
