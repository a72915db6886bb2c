#pragma once
#include <QtWidgets/QDialog>
#include <functional>

#include "foundation/core/api.h"

class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// Editing a favorites bar's groups and items at run time: three verbs in the
// shape of a component editor, and a modeless dialog with a tree of the
// groups and their items and buttons to add, remove and reorder them.

namespace korvane::components {

class TWBFavoritesBar;
class TWBFavoritesGroup;
class TWBFavoritesItem;

/// What choosing a node asks the host to select (the group, or the item and its group).
using FavoritesSelectObject = std::function<void(TWBFavoritesGroup*, TWBFavoritesItem*)>;

class KORVANE_API TWBFavoritesBarEditorDialog : public QDialog {
  Q_OBJECT
 public:
  TWBFavoritesBarEditorDialog(TWBFavoritesBar* bar, FavoritesSelectObject select);
  ~TWBFavoritesBarEditorDialog() override;

  QTreeWidget* View() const { return view_; }
  QToolButton* AddGroupButton() const { return add_; }
  QToolButton* AddItemButton() const { return addItem_; }
  QToolButton* RemoveButton() const { return remove_; }
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

  void InitializeView();
  void UpdateToolbarItems();
  void AddGroup();
  void AddItem();
  void RemoveSelected();
  void MoveUp();
  void MoveDown();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ViewChange();
  void Move(int by);
  TWBFavoritesBar* bar_;
  FavoritesSelectObject select_;
  QToolBar* toolbar_;
  QTreeWidget* view_;
  QToolButton* add_;
  QToolButton* addItem_;
  QToolButton* remove_;
  QToolButton* up_;
  QToolButton* down_;
};

class KORVANE_API TWBFavoritesBarEditor {
 public:
  explicit TWBFavoritesBarEditor(TWBFavoritesBar* bar) : bar_(bar) {}
  int GetVerbCount() const { return 3; }
  QString GetVerb(int index) const;
  void ExecuteVerb(int index);
  /// Verb 2: one radio entry per group, "01. caption", the active one checked;
  /// choosing an entry makes that group the active one. Disabled without groups.
  void PrepareItem(int index, QMenu* menu);
  /// Opens the bar's dialog, or brings its open one forward.
  TWBFavoritesBarEditorDialog* Edit();
  FavoritesSelectObject OnSelectObject;

 private:
  TWBFavoritesBar* bar_;
};

}  // namespace korvane::components
