#pragma once
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/core/favorites_geometry.h"
#include "components/core/favorites_model.h"
#include "foundation/core/api.h"

class QLineEdit;
class QTimer;
class QVariantAnimation;

// A navigation bar of stacked group headers: the active group's items show
// as a column of icons with labels between the headers above and below it.
// Headers, items and scroll buttons are pressed and released like buttons;
// captions are renamed in place; items are dragged out and the bar takes drops.

namespace korvane::components {

enum class TWBFavoritesBorderStyle { wbbsNone, wbbsThin, wbbsSingle };
enum class TWBFavoritesInsertBarStyle { wbibsRemove, wbibsAbove, wbibsBelow };

/// The drag's MIME type: the dragged item's group and item index.
inline constexpr const char* FavoritesItemMime = "application/x-korvane-favorites-item";

class KORVANE_API TWBFavoritesBar : public QWidget, public FavoritesBarHooks {
  Q_OBJECT
 public:
  explicit TWBFavoritesBar(QWidget* parent = nullptr);
  ~TWBFavoritesBar() override;

  TWBFavoritesGroups& Groups() { return *groups_; }
  TWBFavoritesGroup* ActiveGroup() const { return active_; }
  /// Slides the headers (when animation is on), then selects the group.
  void SetActiveGroup(TWBFavoritesGroup* group);
  std::vector<QIcon> Images;       ///< large icons; the default picture when empty
  std::vector<QIcon> SmallImages;  ///< small icons; the default picture when empty
  TWBFavoritesBorderStyle BorderStyle = TWBFavoritesBorderStyle::wbbsThin;
  static QIcon DefaultImage(bool small);

  // Geometry, in bar pixels.
  FavoritesFrame Frame() const;
  int HeaderHeight() const;
  QRect WorkRect() const;
  QRect GroupRect(const TWBFavoritesGroup* group) const;
  std::vector<FavoritesItemBox> ItemBoxes() const;
  QRect ItemRect(const TWBFavoritesItem* item) const;
  /// What a drag of the item shows: its box as painted; null when it is not in view.
  QPixmap DragImage(const TWBFavoritesItem* item);
  FavoritesHit HitTest(const QPoint& point) const;
  unsigned ScrollDirections() const;

  // Operations.
  void SelectGroup(TWBFavoritesGroup* group) override;
  bool EnsureVisible(TWBFavoritesGroup* group, TWBFavoritesItem* item, bool partial);
  void ScrollViewItems(bool down);
  void ShowInsertBar(TWBFavoritesItem* item, TWBFavoritesInsertBarStyle style);
  bool GetInsertBar(TWBFavoritesItem*& item, TWBFavoritesInsertBarStyle& style) const;
  void SetDropTarget(TWBFavoritesItem* item);
  TWBFavoritesItem* HotItem() const;
  bool IsActive() const;
  void RenameGroup(TWBFavoritesGroup* group) override;
  void RenameGroupItem(TWBFavoritesGroup* group, TWBFavoritesItem* item) override;
  /// The rename box while a rename runs.
  QLineEdit* RenameEditor() const { return editor_; }
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();

  // Drag target: what a drag over or onto the bar does at a point.
  void DoDragOver(const QPoint& point, bool accepted);
  void DragLeft();
  QTimer* AutoOpenTimer() const { return autoOpen_; }
  QTimer* ScrollTimer() const { return scrollTimer_; }
  int InsertIndex() const { return insertIndex_; }

  // Events.
  std::function<void(TWBFavoritesBar*, TWBFavoritesGroup*)> OnClickGroup, OnHotGroup, OnColdGroup, OnDestroyGroup;
  std::function<void(TWBFavoritesBar*, TWBFavoritesGroup*, TWBFavoritesItem*)> OnClickGroupItem, OnHotGroupItem,
      OnColdGroupItem, OnDestroyItem;
  std::function<void(TWBFavoritesBar*, TWBFavoritesGroup* oldGroup, TWBFavoritesGroup* newGroup)> OnGroupChanging,
      OnGroupChanged;
  std::function<void(TWBFavoritesBar*, TWBFavoritesGroup*, std::string& name)> OnGroupRename;
  std::function<void(TWBFavoritesBar*, TWBFavoritesGroup*, TWBFavoritesItem*, std::string& name)> OnGroupItemRename;
  std::function<void(TWBFavoritesBar*, TWBFavoritesGroup*, int x, int y)> OnContextGroup;
  std::function<void(TWBFavoritesBar*, TWBFavoritesGroup*, TWBFavoritesItem*, int x, int y)> OnContextItem;
  std::function<void(TWBFavoritesBar*, bool& active)> OnIsActive;
  std::function<void(TWBFavoritesBar*, QObject* source, TWBFavoritesGroup*, int insert, bool& accept)>
      OnDragOverGroup;
  std::function<void(TWBFavoritesBar*, QObject* source, TWBFavoritesGroup*, TWBFavoritesItem*, bool& accept)>
      OnDragOverItem;
  std::function<void(TWBFavoritesBar*, QObject* source, TWBFavoritesGroup*, int insert)> OnDragDropGroup;
  std::function<void(TWBFavoritesBar*, QObject* source, TWBFavoritesGroup*, TWBFavoritesItem*)> OnDragDropItem;

  // Model hooks.
  void UpdateView(TWBFavoritesItem* item) override;
  void UpdateGroup(TWBFavoritesGroup* group) override;
  void UpdateGroupViewStyle(TWBFavoritesGroup* group) override;
  void FireDestroyGroup(TWBFavoritesGroup* group) override;
  void FireDestroyItem(TWBFavoritesGroup* group, TWBFavoritesItem* item) override;

 protected:
  /// Starts dragging an item out of the bar (a QDrag with our MIME type).
  virtual void BeginItemDrag(TWBFavoritesItem* item);
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Press { None, Header, Scroll, Item };
  void HotTrack(const QPoint& point, bool leaving);
  void HotTrackItem(int index, bool pressed);
  void UnHotTrackItem();
  void EndPress(bool cancelled);
  void ScrollStep();
  void EndRename(bool accept);
  std::vector<int> ItemHeights() const;
  std::vector<FavoritesItemBox> BoxesFrom(int topItem) const;
  QRect ItemBoxFrame(int index) const;
  void PaintHeader(QPainter& painter, const TWBFavoritesGroup* group, const QRect& rect, unsigned look) const;
  void PaintItems(QPainter& painter) const;
  void PaintInsertBar(QPainter& painter) const;
  bool SmallIcons() const;
  QSize IconSize() const;

  std::unique_ptr<TWBFavoritesGroups> groups_;
  TWBFavoritesGroup* active_ = nullptr;
  int hotItem_ = -1;
  bool hotPressed_ = false;
  int updateCount_ = 0;
  bool destroying_ = false;
  // The press in progress.
  Press press_ = Press::None;
  TWBFavoritesGroup* pressGroup_ = nullptr;
  int pressItem_ = -1;
  bool pressInside_ = false;
  bool pressDown_ = false;
  QRect dragZone_;
  QTimer* scrollTimer_;
  QTimer* autoOpen_;
  QVariantAnimation* slide_ = nullptr;
  // The insertion marker, by ShowInsertBar and by a drag.
  TWBFavoritesItem* insertItem_ = nullptr;
  TWBFavoritesInsertBarStyle insertStyle_ = TWBFavoritesInsertBarStyle::wbibsRemove;
  int insertIndex_ = -1;
  int droppedIndex_ = -1;
  // The rename in progress.
  QLineEdit* editor_ = nullptr;
  TWBFavoritesGroup* renameGroup_ = nullptr;
  TWBFavoritesItem* renameItem_ = nullptr;
  QWidget* focusBefore_ = nullptr;
};

}  // namespace korvane::components
