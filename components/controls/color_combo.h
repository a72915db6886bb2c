#pragma once
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyledItemDelegate>

#include "components/core/ui_ground.h"
#include "foundation/core/api.h"

// A drop-down list of named colours, each with its swatch, sorted by name;
// its value is the chosen colour ($1FFFFFFF when none is chosen).

namespace korvane::components {

class KORVANE_API TWBColorCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit TWBColorCombo(QWidget* parent = nullptr);
  /// The chosen row's colour, or $1FFFFFFF.
  TColor Value() const;
  /// Chooses the first row (in the sorted list) of exactly that colour, or none.
  void SetValue(TColor color);
  bool SystemColors() const { return systemColors_; }
  /// Lists the system colours too; the value is kept.
  void SetIncludeSystem(bool on);
  /// The table index a row stands for.
  int EntryOfRow(int row) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Fill();
  bool systemColors_ = false;
};

/// Paints one row: name on the row's background, swatch with a black border.
class KORVANE_API ColorSwatchDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  /// The row's look for entry `entry` (-1 for none) in rectangle r.
  static void PaintRow(QPainter& p, const QRect& r, int entry, bool selected, const QWidget& widget);
};

}  // namespace korvane::components
