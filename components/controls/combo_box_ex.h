#pragma once
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/api.h"

class QStandardItemModel;

// A combo box whose rows are item objects with a caption, images and an
// indent. An item lives as long as its row: removing the row frees the item
// (after OnDeleteItem), and freeing the item removes its row.

namespace korvane::components {

class TWBComboBoxEx;
class TWBComboItems;

class KORVANE_API TWBComboItem {
 public:
  ~TWBComboItem();
  TWBComboItem(const TWBComboItem&) = delete;
  TWBComboItem& operator=(const TWBComboItem&) = delete;
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  int Index() const;
  int Indent() const { return indent_; }
  void SetIndent(int v);
  int Image() const { return image_; }
  /// Also moves the selected image when it was the same.
  void SetImage(int v);
  int SelectedImage() const { return selectedImage_; }
  void SetSelectedImage(int v) { selectedImage_ = v; }
  int OverlayImage() const { return overlayImage_; }
  void SetOverlayImage(int v) { overlayImage_ = v; }
  TWBComboBoxEx* ComboBox() const;
  /// Frees the item (and so its row).
  void Delete();
  bool IsEqual(const TWBComboItem*) const { return false; }

 private:
  friend class TWBComboItems;
  friend class TWBComboBoxEx;
  explicit TWBComboItem(TWBComboItems* owner) : owner_(owner) {}
  TWBComboItems* owner_;
  std::string caption_;
  int indent_ = 0, image_ = 0, selectedImage_ = 0, overlayImage_ = -1;
  bool destroying_ = false;
  bool removed_ = false;
};

class KORVANE_API TWBComboItems {
 public:
  explicit TWBComboItems(TWBComboBoxEx* combo) : combo_(combo) {}
  TWBComboItem* Add();
  TWBComboItem* Insert(int index);
  void Delete(int index);
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  int IndexOf(const TWBComboItem* item) const;
  int Count() const;
  TWBComboItem* Item(int index) const;
  TWBComboBoxEx* ComboBox() const { return combo_; }

 private:
  TWBComboBoxEx* combo_;
  int updates_ = 0;
  mutable const TWBComboItem* cachedItem_ = nullptr;
  mutable int cachedIndex_ = -1;
};

enum TWBComboBoxExStyle { wbcbesDropDown, wbcbesDropDownList };
/// Extended style bits; case sensitivity is the one with a meaning here.
enum TWBComboBoxExExtendedStyle : unsigned {
  CBES_EX_NOEDITIMAGE = 0x01,
  CBES_EX_NOEDITIMAGEINDENT = 0x02,
  CBES_EX_PATHWORDBREAKPROC = 0x04,
  CBES_EX_NOSIZELIMIT = 0x08,
  CBES_EX_CASESENSITIVE = 0x10,
};
enum TWBComboBoxExEndEditType { wbcbUnknown, wbcbKillFocus, wbcbReturn, wbcbEscape, wbcbDropDown };

class KORVANE_API TWBComboBoxEx : public QComboBox {
  Q_OBJECT
 public:
  explicit TWBComboBoxEx(QWidget* parent = nullptr);
  ~TWBComboBoxEx() override;
  TWBComboItems& Items() { return items_; }
  TWBComboBoxExStyle Style() const { return style_; }
  void SetStyle(TWBComboBoxExStyle v);
  int MaxLength() const { return maxLength_; }
  /// Clamped to 0..260.
  void SetMaxLength(int n);
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int h);
  std::vector<QIcon> Images;
  /// Rows the open list shows at most (fewer items, fewer rows; at least one).
  int DropDownCount() const { return maxVisibleItems(); }
  void SetDropDownCount(int v) { setMaxVisibleItems(std::max(1, v)); }
  bool GetExtendedStyle(unsigned bit) const { return (extendedStyle_ & bit) != 0; }
  void SetExtendedStyle(unsigned bit, bool on);
  /// Dragging the shown item out of the control (off by default).
  bool DragAutomatic() const { return dragAutomatic_; }
  void SetDragAutomatic(bool v) { dragAutomatic_ = v; }
  /// The item as a drag shows it: (width - 2) x ItemHeight, its selected
  /// image at the left, its caption after it on one line.
  QPixmap CreateDragImage(const TWBComboItem* item) const;
  bool DroppedDown() const;
  void SetDroppedDown(bool v);

  std::function<void(TWBComboBoxEx*)> OnDropDown;
  std::function<void(TWBComboBoxEx*)> OnBeginEdit;
  std::function<void(TWBComboBoxEx*, bool changed, int newSelection, const std::string& text,
                     TWBComboBoxExEndEditType why)>
      OnEndEdit;
  std::function<void(TWBComboBoxEx*, TWBComboItem*)> OnInsertItem;
  std::function<void(TWBComboBoxEx*, TWBComboItem*)> OnDeleteItem;

  void showPopup() override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  friend class TWBComboItems;
  friend class TWBComboItem;
  QStandardItemModel* Model() const;
  TWBComboItem* ItemOfRow(int row) const;
  void RowsGoing(int first, int last);
  void Delete(TWBComboItem* item);
  void EndEdit(TWBComboBoxExEndEditType why);
  TWBComboItems items_{this};
  TWBComboBoxExStyle style_ = wbcbesDropDown;
  int maxLength_ = 0;
  int itemHeight_ = 16;
  unsigned extendedStyle_ = 0;
  bool dragAutomatic_ = false;
  QPoint dragStart_{-1, -1};
  bool editing_ = false;
  std::string editStart_;
};

}  // namespace korvane::components
