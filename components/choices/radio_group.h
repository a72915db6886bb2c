#pragma once
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>
#include <functional>
#include <vector>

#include "foundation/core/api.h"

class QButtonGroup;

// A group box whose frame and caption can be switched off, and on it a radio
// group: one radio button per line of Items, in up to 16 columns, the chosen
// line in ItemIndex.

namespace korvane::components {

class KORVANE_API TWBCustomGroupBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit TWBCustomGroupBox(QWidget* parent = nullptr);
  ~TWBCustomGroupBox() override;

  bool ShowBorder() const { return showBorder_; }
  void SetShowBorder(bool value);
  /// The caption; drawn (with its accelerator) only with the border.
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

 protected:
  virtual void ShowBorderChanged() {}
  void paintEvent(QPaintEvent* event) override;

 private:
  bool showBorder_ = true;
  QString caption_;
};

class KORVANE_API TWBRadioGroup : public TWBCustomGroupBox {
  Q_OBJECT
 public:
  explicit TWBRadioGroup(QWidget* parent = nullptr);
  ~TWBRadioGroup() override;

  const QStringList& Items() const { return items_; }
  void SetItems(const QStringList& items);
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  int Columns() const { return columns_; }
  void SetColumns(int columns);
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  QRadioButton* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

  /// Reading stored settings: ItemIndex is kept as given until the items
  /// exist, and the buttons are built once at the end.
  void BeginLoading() { reading_ = true; }
  void EndLoading();

  std::function<void(TWBRadioGroup*)> OnClick;

  /// Descendants may refuse changes: the buttons then ignore clicks, Space and Backspace.
  virtual bool CanModify() const { return true; }

 protected:
  void ShowBorderChanged() override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ItemsChange();
  void UpdateButtons();
  void ArrangeButtons();
  void ButtonClick(int index);

  QStringList items_;
  std::vector<QRadioButton*> buttons_;
  QButtonGroup* group_;
  int itemIndex_ = -1;
  int columns_ = 1;
  bool reading_ = false;
  bool updating_ = false;
};

}  // namespace korvane::components
