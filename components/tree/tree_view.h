#pragma once
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <functional>
#include <memory>
#include <vector>

#include "components/core/tree_nodes.h"
#include "foundation/core/api.h"

class QMenu;
class QTimer;

// The hierarchical list control: a QTreeView over the node model, raising the
// tree's events (changing with veto, delayed change, expansion vetoes before
// the view acts, label edits that report a cancel, custom drawing with a
// painter, node context) and a caption bar above the tree.

namespace korvane::components {

class TWBTreeView;
class TreeNodesModel;
class TreeCaptionBar;

enum class TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
enum class TCustomDrawTarget { dtControl, dtItem, dtSubItem };
enum TCustomDrawState : unsigned { cdsSelected = 1, cdsFocused = 2, cdsHot = 4, cdsDisabled = 8 };

/// The caption bar's settings; each change re-lays the bar out.
class KORVANE_API TWBTreeViewCaption {
 public:
  TWBTreeViewCaption();
  TWBBorderStyle BorderInner() const { return inner_; }
  void SetInner(TWBBorderStyle value);
  TWBBorderStyle BorderOuter() const { return outer_; }
  void SetOuter(TWBBorderStyle value);
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& value);
  int Height() const { return height_; }
  void SetHeight(int value);
  int ImageIndex() const { return image_; }
  void SetImage(int value);
  int ImageIndexPressed() const { return imagePressed_; }
  void SetImagePressed(int value);
  const std::vector<QIcon>* Images() const { return images_; }
  void SetImages(const std::vector<QIcon>* images);
  bool ShowButton() const { return showButton_; }
  void SetButton(bool value);
  unsigned Sides() const { return sides_; }
  void SetSides(unsigned value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);

  std::function<void()> OnChange;

 private:
  void Changed();
  TWBBorderStyle inner_ = TWBBorderStyle::wbbsRaised;
  TWBBorderStyle outer_ = TWBBorderStyle::wbbsSunken;
  QString caption_;
  int height_;
  int image_ = 0;
  int imagePressed_ = 0;
  const std::vector<QIcon>* images_ = nullptr;
  bool showButton_ = false;
  unsigned sides_ = wbbsAllSides;
  bool visible_ = false;
};

using TWBTVNodeEvent = std::function<void(TWBTreeView*, TWBTreeNode*)>;
using TWBTVVetoEvent = std::function<void(TWBTreeView*, TWBTreeNode*, bool& allow)>;

class KORVANE_API TWBTreeView : public QTreeView {
  Q_OBJECT
 public:
  explicit TWBTreeView(QWidget* parent = nullptr);
  ~TWBTreeView() override;

  TWBTreeNodes& Items() { return *nodes_; }
  TWBTreeViewCaption& Caption() { return caption_; }
  QWidget* CaptionBar() const;
  QToolButton* CaptionButton() const;

  /// Milliseconds between a selection change and OnChange.
  int ChangeDelay() const { return changeDelay_; }
  void SetChangeDelay(int ms);
  QTimer* ChangeTimer() const { return changeTimer_; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  bool ToolTips = true;
  bool RightClickSelect = false;
  /// Pictures by ImageIndex / SelectedIndex.
  std::vector<QIcon> Images;

  TWBTreeNode* Selected() const;
  void SetSelected(TWBTreeNode* node);
  TWBTreeNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const TWBTreeNode* node) const;
  TWBTreeNode* GetNodeAt(const QPoint& point) const;
  /// The node's text rectangle in viewport pixels (after its picture).
  QRect TextRect(const TWBTreeNode* node) const;
  bool IsEditing() const { return editing_; }
  bool EditText(TWBTreeNode* node);
  void EndEdit(bool cancel);
  void FullExpand();
  void FullCollapse();
  bool AlphaSort();

  // Events, each with the tree as Sender.
  std::function<void(TWBTreeView*, TWBTreeNode*, bool& allowChange)> OnChanging;
  TWBTVNodeEvent OnChange;
  TWBTVVetoEvent OnExpanding;
  TWBTVNodeEvent OnExpanded;
  TWBTVVetoEvent OnCollapsing;
  TWBTVNodeEvent OnCollapsed;
  TWBTVVetoEvent OnEditing;
  std::function<void(TWBTreeView*, TWBTreeNode*, bool& cancelled, QString& text)> OnEdited;
  TWBTVNodeEvent OnDeletion;
  TWBTVNodeEvent OnGetImageIndex;
  TWBTVNodeEvent OnGetSelectedIndex;
  std::function<void(TWBTreeView*, TWBTreeNode*, TWBTreeNode*, int data, int& compare)> OnCompare;
  std::function<void(TWBTreeView*, const QRect&, bool& defaultDraw)> OnCustomDraw;
  std::function<void(TWBTreeView*, const QRect&, TCustomDrawStage, bool& defaultDraw)> OnAdvancedCustomDraw;
  std::function<void(TWBTreeView*, TWBTreeNode*, unsigned state, bool& defaultDraw)> OnCustomDrawItem;
  std::function<void(TWBTreeView*, TWBTreeNode*, unsigned state, TCustomDrawStage, bool& paintImages,
                     bool& defaultDraw)>
      OnAdvancedCustomDrawItem;
  std::function<void(TWBTreeView*)> OnButtonClick;
  std::function<void(TWBTreeView*, TWBTreeNode*, int x, int y)> OnNodeContext;
  /// The context menu at a screen position; set handled to keep PopupMenu shut.
  std::function<void(TWBTreeView*, const QPoint& screen, bool& handled)> OnContextPopup;
  QMenu* PopupMenu = nullptr;

  /// Automatic dragging: nodes are dragged out with the view's own support.
  bool DragAutomatic() const { return dragEnabled(); }
  void SetDragAutomatic(bool value);
  /// The node highlighted as drop target, or nil.
  TWBTreeNode* DropTarget() const { return dropTarget_; }
  void SetDropTarget(TWBTreeNode* node);
  std::function<void(TWBTreeView*, QObject* source, TWBTreeNode* target, bool& accept)> OnDragOver;
  std::function<void(TWBTreeView*, QObject* source, TWBTreeNode* target)> OnDragDrop;
  /// What a drag of the node shows: its row as painted; null when the row is not in view.
  QPixmap DragImage(const TWBTreeNode* node) const;
  /// Where the cursor holds the drag image.
  static constexpr int DragHotSpot = 2;

  /// The painter while a drawing event runs.
  QPainter* Canvas() const { return canvas_; }
  bool IsCustomDrawn(TCustomDrawTarget target, TCustomDrawStage stage) const;
  bool CustomDrawItem(TWBTreeNode* node, unsigned state, TCustomDrawStage stage, bool& paintImages,
                      QPainter* painter);

  /// The delayed OnChange now (its timer's work).
  void FireChangeTimer();

 protected:
  virtual bool CanChange(TWBTreeNode* node);
  virtual bool CanExpand(TWBTreeNode* node);
  virtual bool CanCollapse(TWBTreeNode* node);
  virtual bool CanEdit(TWBTreeNode* node);
  virtual void Change(TWBTreeNode* node);

  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TreeNodesModel;
  void Edited(TWBTreeNode* node, const QString& text);
  void ContextPopup(const QPoint& screen);
  void OnCaptionChanged();
  void KeepScrollBarBelowCaption();
  void Toggle(TWBTreeNode* node);

  std::unique_ptr<TWBTreeNodes> nodes_;
  TreeNodesModel* model_;
  TWBTreeViewCaption caption_;
  TreeCaptionBar* captionBar_;
  QTimer* changeTimer_;
  TWBTreeNode* pendingChange_ = nullptr;
  TWBTreeNode* rightClickNode_ = nullptr;
  TWBTreeNode* dropTarget_ = nullptr;
  QPainter* canvas_ = nullptr;
  int changeDelay_ = 0;
  bool readOnly_ = false;
  bool restoring_ = false;
  bool editing_ = false;
  bool editCommitted_ = false;
};

}  // namespace korvane::components
