#pragma once
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>
#include <functional>
#include <memory>
#include <vector>

#include "components/core/choice_layout.h"
#include "foundation/core/api.h"

class QShortcut;

// A list of mutually exclusive choices: each entry a radio mark, a bold
// caption and a wrapped description below it. The choice is the list's
// selection, shown by the checked mark alone.

namespace korvane::components {

class TWbOptionsList;

class KORVANE_API TWbOption {
 public:
  TWbOption(TWbOptionsList* list) : list_(list) {}
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  const QString& Description() const { return description_; }
  void SetDescription(const QString& description);
  int Tag = 0;
  /// The key is the caption's accelerator (the character after '&').
  bool IsAccelerator(QChar key) const;

 private:
  friend class TWbOptionsList;
  TWbOptionsList* list_;
  QString caption_;
  QString description_;
};

class KORVANE_API TWbOptionsList : public QListView {
  Q_OBJECT
 public:
  explicit TWbOptionsList(QWidget* parent = nullptr);
  ~TWbOptionsList() override;

  int OptionCount() const { return static_cast<int>(options_.size()); }
  TWbOption* Option(int index) const { return options_.at(static_cast<std::size_t>(index)).get(); }
  TWbOption* AddOption(const QString& caption, const QString& description = {});
  void ClearOptions();

  /// The chosen option, or nil. Choosing from code reports nothing.
  TWbOption* Selected() const;
  void SetSelected(TWbOption* option);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout layout);
  /// Reached by Tab only once the keyboard changed the choice.
  bool TabStop() const { return tabStop_; }

  std::function<void(TWbOptionsList*)> OnClick;
  std::function<void(TWbOptionsList*)> OnChange;

  // What the delegate and the tests share.
  OptionMetrics Metrics() const;
  QFont BoldFont() const;
  QRect DisplayRect() const;
  /// The radio mark's square of the entry at `row`, in viewport pixels.
  QRect ButtonRectOf(int row) const;
  int PressedRow() const { return pressedRow_; }
  bool PressedLook() const { return pushed_; }
  bool FocusFromClick() const { return focusByClick_; }
  void EnsureVisible(int row);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TWbOption;
  class Model;
  void UpdateItem(TWbOption* option);
  void UpdateItems();
  void EndPress();
  void SetTabStop(bool value);
  void Choose(int row);
  void RebuildAccelerators();

  std::vector<std::unique_ptr<TWbOption>> options_;
  Model* model_;
  std::vector<QShortcut*> accelerators_;
  TTextLayout layout_ = TTextLayout::tlTop;
  bool tabStop_ = false;
  bool focusByClick_ = false;
  int pressedRow_ = -1;
  bool pushed_ = false;
};

/// Measures and draws one option: bold caption, wrapped description, radio mark through the style.
class KORVANE_API TWbOptionDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TWbOptionDelegate(TWbOptionsList* list) : QStyledItemDelegate(list), list_(list) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  TWbOptionsList* list_;
};

}  // namespace korvane::components
