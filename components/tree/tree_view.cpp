#include "components/tree/tree_view.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include "components/base/edge_painter.h"
#include "components/core/tree_caption.h"
#include "components/core/ui_ground.h"

namespace korvane::components {

namespace {
constexpr const char* TreeNodesMime = "application/x-korvane-tree-nodes";
}

// ---- the node model as the view sees it ----

class TreeNodesModel : public QAbstractItemModel, public TreeNodesObserver {
 public:
  TreeNodesModel(TWBTreeView* view, TWBTreeNodes& nodes) : QAbstractItemModel(view), view_(view), nodes_(nodes) {
    nodes_.SetObserver(this);
  }
  ~TreeNodesModel() override { nodes_.SetObserver(nullptr); }

  TWBTreeNode* NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TWBTreeNode*>(index.internalPointer()) : nullptr;
  }
  QModelIndex IndexOf(const TWBTreeNode* node) const {
    if (!node) return {};
    return createIndex(node->Index(), 0, const_cast<TWBTreeNode*>(node));
  }

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    if (column != 0 || row < 0) return {};
    TWBTreeNode* p = NodeOf(parent);
    const int count = p ? p->Count() : static_cast<int>(nodes_.Roots().size());
    if (row >= count) return {};
    TWBTreeNode* node = p ? p->Item(row) : nodes_.Roots()[static_cast<std::size_t>(row)].get();
    return createIndex(row, 0, node);
  }
  QModelIndex parent(const QModelIndex& child) const override {
    const TWBTreeNode* node = NodeOf(child);
    return node ? IndexOf(node->Parent()) : QModelIndex();
  }
  int rowCount(const QModelIndex& parent) const override {
    if (parent.column() > 0) return 0;
    const TWBTreeNode* p = NodeOf(parent);
    return p ? p->Count() : static_cast<int>(nodes_.Roots().size());
  }
  int columnCount(const QModelIndex&) const override { return 1; }
  bool hasChildren(const QModelIndex& parent) const override {
    const TWBTreeNode* p = NodeOf(parent);
    return p ? p->HasChildren() : !nodes_.Roots().empty();
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (!view_->ReadOnly()) f |= Qt::ItemIsEditable;
    return f;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    TWBTreeNode* node = NodeOf(index);
    if (!node) return {};
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole: return QString::fromStdString(node->Text());
      case Qt::ToolTipRole:
        if (!view_->ToolTips || node->Text().empty()) return {};
        return QString::fromStdString(TreeTipText(node->Text()));
      case Qt::FontRole:
        if (node->Bold()) {
          QFont bold = view_->font();
          bold.setBold(true);
          return bold;
        }
        return {};
      case Qt::ForegroundRole:
        if (node->Cut() && !node->Selected()) return view_->palette().color(QPalette::Disabled, QPalette::Text);
        return {};
      case Qt::BackgroundRole:
        if (node->DropTarget()) return view_->palette().color(QPalette::Highlight);
        return {};
      case Qt::DecorationRole: {
        const bool selected = node->Selected();
        if (selected && view_->OnGetSelectedIndex) view_->OnGetSelectedIndex(view_, node);
        if (!selected && view_->OnGetImageIndex) view_->OnGetImageIndex(view_, node);
        const int image = selected ? node->SelectedIndex() : node->ImageIndex();
        if (image < 0 || image >= static_cast<int>(view_->Images.size())) return {};
        return view_->Images[static_cast<std::size_t>(image)];
      }
      default: return {};
    }
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    TWBTreeNode* node = NodeOf(index);
    if (!node || role != Qt::EditRole) return false;
    view_->Edited(node, value.toString());
    return true;
  }
  QStringList mimeTypes() const override { return {TreeNodesMime}; }
  QMimeData* mimeData(const QModelIndexList& indexes) const override {
    // The dragged nodes by their absolute index, for drops inside the process.
    QByteArray list;
    for (const QModelIndex& i : indexes)
      if (const TWBTreeNode* node = NodeOf(i)) list += QByteArray::number(node->AbsoluteIndex()) + ' ';
    auto* data = new QMimeData;
    data->setData(TreeNodesMime, list.trimmed());
    return data;
  }
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }

  // Observer.
  void BeforeInsert(TWBTreeNode* parent, int row) override { beginInsertRows(IndexOf(parent), row, row); }
  void AfterInsert(TWBTreeNode* node) override {
    endInsertRows();
    ApplyExpansion(node);
  }
  void BeforeRemove(TWBTreeNode* node) override {
    beginRemoveRows(IndexOf(node->Parent()), node->Index(), node->Index());
  }
  void AfterRemove() override { endRemoveRows(); }
  void BeforeReset() override { beginResetModel(); }
  void AfterReset() override {
    endResetModel();
    for (const auto& root : nodes_.Roots()) ApplyExpansion(root.get());
    for (TWBTreeNode* n = nodes_.GetFirstNode(); n; n = n->GetNext())
      if (n->Selected()) view_->setCurrentIndex(IndexOf(n));
  }
  void NodeChanged(TWBTreeNode* node) override {
    const QModelIndex i = IndexOf(node);
    emit dataChanged(i, i);
  }
  void ExpansionChanged(TWBTreeNode* node) override {
    if (!syncing_) view_->setExpanded(IndexOf(node), node->Expanded());
  }
  void SelectionRequested(TWBTreeNode* node) override {
    if (node)
      view_->setCurrentIndex(IndexOf(node));
    else
      view_->selectionModel()->clearCurrentIndex(), view_->clearSelection();
  }

  /// The view expanded or collapsed on its own: the node follows without events.
  void Mirror(const QModelIndex& index, bool expanded) {
    if (TWBTreeNode* node = NodeOf(index)) {
      syncing_ = true;
      nodes_.SetExpandedState(node, expanded);
      syncing_ = false;
    }
  }

 private:
  // A subtree put (back) into the view shows the expansion its nodes keep.
  void ApplyExpansion(TWBTreeNode* node) {
    std::vector<TWBTreeNode*> stack{node};
    while (!stack.empty()) {
      TWBTreeNode* n = stack.back();
      stack.pop_back();
      if (n->Expanded()) view_->setExpanded(IndexOf(n), true);
      for (int i = 0; i < n->Count(); ++i) stack.push_back(n->Item(i));
    }
  }

  TWBTreeView* view_;
  TWBTreeNodes& nodes_;
  bool syncing_ = false;
};

// ---- items drawn through the tree's drawing events ----

class TreeItemDelegate : public QStyledItemDelegate {
 public:
  explicit TreeItemDelegate(TWBTreeView* view) : QStyledItemDelegate(view), view_(view) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TWBTreeNode* node = view_->NodeOf(index);
    unsigned state = 0;
    if (option.state & QStyle::State_Selected) state |= cdsSelected;
    if (option.state & QStyle::State_HasFocus) state |= cdsFocused;
    if (option.state & QStyle::State_MouseOver) state |= cdsHot;
    if (!(option.state & QStyle::State_Enabled)) state |= cdsDisabled;
    bool paintImages = true;
    if (node && view_->IsCustomDrawn(TCustomDrawTarget::dtItem, TCustomDrawStage::cdPrePaint) &&
        !view_->CustomDrawItem(node, state, TCustomDrawStage::cdPrePaint, paintImages, painter))
      return;
    noImages_ = !paintImages;
    QStyledItemDelegate::paint(painter, option, index);
    noImages_ = false;
    if (node && view_->IsCustomDrawn(TCustomDrawTarget::dtItem, TCustomDrawStage::cdPostPaint))
      view_->CustomDrawItem(node, state, TCustomDrawStage::cdPostPaint, paintImages, painter);
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (noImages_) {
      option->icon = QIcon();
      option->features &= ~QStyleOptionViewItem::HasDecoration;
    }
  }

 private:
  TWBTreeView* view_;
  mutable bool noImages_ = false;
};

// ---- caption bar ----

TWBTreeViewCaption::TWBTreeViewCaption() : height_(CurrentUiMetrics().SmallCaptionHeight) {}
void TWBTreeViewCaption::Changed() {
  if (OnChange) OnChange();
}
void TWBTreeViewCaption::SetInner(TWBBorderStyle v) {
  if (v != inner_) inner_ = v, Changed();
}
void TWBTreeViewCaption::SetOuter(TWBBorderStyle v) {
  if (v != outer_) outer_ = v, Changed();
}
void TWBTreeViewCaption::SetCaption(const QString& v) {
  if (v != caption_) caption_ = v, Changed();
}
void TWBTreeViewCaption::SetHeight(int v) {
  if (v != height_) height_ = v, Changed();
}
void TWBTreeViewCaption::SetImage(int v) {
  if (v != image_) image_ = v, Changed();
}
void TWBTreeViewCaption::SetImagePressed(int v) {
  if (v != imagePressed_) imagePressed_ = v, Changed();
}
void TWBTreeViewCaption::SetImages(const std::vector<QIcon>* images) {
  images_ = images;
  Changed();
}
void TWBTreeViewCaption::SetButton(bool v) {
  if (v != showButton_) showButton_ = v, Changed();
}
void TWBTreeViewCaption::SetSides(unsigned v) {
  if (v != sides_) sides_ = v, Changed();
}
void TWBTreeViewCaption::SetVisible(bool v) {
  if (v != visible_) visible_ = v, Changed();
}

namespace {

unsigned EdgeOf(TWBBorderStyle outer, TWBBorderStyle inner) {
  unsigned edge = 0;
  if (outer == TWBBorderStyle::wbbsRaised) edge |= BDR_RAISEDOUTER;
  if (outer == TWBBorderStyle::wbbsSunken) edge |= BDR_SUNKENOUTER;
  if (inner == TWBBorderStyle::wbbsRaised) edge |= BDR_RAISEDINNER;
  if (inner == TWBBorderStyle::wbbsSunken) edge |= BDR_SUNKENINNER;
  return edge;
}

// The caption's push button: hot raised, pressed sunken; Escape during a press ends it without a click.
class CaptionButton : public QToolButton {
 public:
  CaptionButton(QWidget* parent, TWBTreeViewCaption& caption) : QToolButton(parent), caption_(caption) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QToolButton::mousePressEvent(event);
    if (isDown()) qApp->installEventFilter(this);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    qApp->removeEventFilter(this);
    QToolButton::mouseReleaseEvent(event);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) setDown(false);
      return true;  // other keys are dropped while pressed
    }
    return QToolButton::eventFilter(watched, event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QRect r = rect();
    painter.fillRect(r, palette().color(QPalette::Button));
    const int state = isDown() ? 2 : underMouse() ? 1 : 0;
    if (state == 1) EdgePainter::DrawEdge(painter, r, BDR_RAISEDINNER, BF_RECT, palette());
    if (state == 2) EdgePainter::DrawEdge(painter, r, BDR_SUNKENOUTER, BF_RECT, palette());
    const auto* images = caption_.Images();
    const int image = state == 2 ? caption_.ImageIndexPressed() : caption_.ImageIndex();
    if (images && image >= 0 && image < static_cast<int>(images->size()))
      (*images)[static_cast<std::size_t>(image)].paint(&painter, QRect(1, 1, width() - 2, height() - 2));
  }

 private:
  TWBTreeViewCaption& caption_;
};

}  // namespace

class TreeCaptionBar : public QWidget {
 public:
  TreeCaptionBar(TWBTreeView* view, TWBTreeViewCaption& caption)
      : QWidget(view), caption_(caption), button_(new CaptionButton(this, caption)) {
    QObject::connect(button_, &QToolButton::clicked, view, [view] {
      if (view->OnButtonClick) view->OnButtonClick(view);
    });
  }
  QToolButton* Button() const { return button_; }
  void Relayout() {
    const Rect r = CaptionButtonRect({0, 0, width(), height()}, caption_.Sides(), caption_.BorderInner(),
                                     caption_.BorderOuter());
    button_->setGeometry(r.left, r.top, r.Width(), r.Height());
    button_->setVisible(caption_.ShowButton());
    update();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { Relayout(); }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QRect r = rect();
    painter.fillRect(r, palette().color(QPalette::Button));
    EdgePainter::DrawEdge(painter, r, EdgeOf(caption_.BorderOuter(), caption_.BorderInner()),
                          caption_.Sides() | BF_ADJUST, palette());
    r.adjust(2, 0, -2, 0);
    if (caption_.ShowButton()) r.setRight(r.right() - CaptionButtonWidth);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(caption_.Caption(), Qt::ElideRight, r.width()));
  }

 private:
  TWBTreeViewCaption& caption_;
  QToolButton* button_;
};

// ---- tree view ----

TWBTreeView::TWBTreeView(QWidget* parent)
    : QTreeView(parent),
      nodes_(std::make_unique<TWBTreeNodes>()),
      model_(new TreeNodesModel(this, *nodes_)),
      captionBar_(new TreeCaptionBar(this, caption_)),
      changeTimer_(new QTimer(this)) {
  resize(121, 97);
  setModel(model_);
  setItemDelegate(new TreeItemDelegate(this));
  setHeaderHidden(true);
  setUniformRowHeights(true);
  setExpandsOnDoubleClick(false);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  setSelectionMode(QAbstractItemView::SingleSelection);
  changeTimer_->setSingleShot(true);
  connect(changeTimer_, &QTimer::timeout, this, &TWBTreeView::FireChangeTimer);
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) { model_->Mirror(i, true); });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) { model_->Mirror(i, false); });

  TreeNodeEvents& events = nodes_->Events;
  events.CanExpand = [this](TWBTreeNode* n) { return CanExpand(n); };
  events.CanCollapse = [this](TWBTreeNode* n) { return CanCollapse(n); };
  events.Expanded = [this](TWBTreeNode* n) {
    if (OnExpanded) OnExpanded(this, n);
  };
  events.Collapsed = [this](TWBTreeNode* n) {
    if (OnCollapsed) OnCollapsed(this, n);
  };
  events.Deletion = [this](TWBTreeNode* n) {
    changeTimer_->stop();
    pendingChange_ = nullptr;
    if (rightClickNode_ == n) rightClickNode_ = nullptr;
    if (dropTarget_ == n) dropTarget_ = nullptr;
    if (OnDeletion) OnDeletion(this, n);
  };
  events.Inserted = [this] {
    changeTimer_->stop();
    pendingChange_ = nullptr;
  };
  events.Compare = [this](TWBTreeNode* a, TWBTreeNode* b, int data) {
    if (!OnCompare) return a->Text().compare(b->Text());
    int compare = 0;
    OnCompare(this, a, b, data, compare);
    return compare;
  };
  caption_.OnChange = [this] { OnCaptionChanged(); };
  OnCaptionChanged();
}

TWBTreeView::~TWBTreeView() {
  // The nodes go first, without events to a half-destroyed view.
  nodes_->Events = {};
  setModel(nullptr);
  delete model_;
  nodes_.reset();
}

QWidget* TWBTreeView::CaptionBar() const { return captionBar_; }
QToolButton* TWBTreeView::CaptionButton() const { return captionBar_->Button(); }

TWBTreeNode* TWBTreeView::NodeOf(const QModelIndex& index) const { return model_->NodeOf(index); }
QModelIndex TWBTreeView::IndexOf(const TWBTreeNode* node) const { return model_->IndexOf(node); }

TWBTreeNode* TWBTreeView::GetNodeAt(const QPoint& point) const { return NodeOf(indexAt(point)); }

QRect TWBTreeView::TextRect(const TWBTreeNode* node) const {
  QRect r = visualRect(IndexOf(node));
  const int image = node->Selected() ? node->SelectedIndex() : node->ImageIndex();
  if (image >= 0 && image < static_cast<int>(Images.size())) r.setLeft(r.left() + iconSize().width() + 4);
  if (iconSize().width() <= 0 && image >= 0 && image < static_cast<int>(Images.size()))
    r.setLeft(r.left() + style()->pixelMetric(QStyle::PM_SmallIconSize) + 4);
  return r;
}

void TWBTreeView::SetChangeDelay(int ms) {
  changeDelay_ = ms;
  changeTimer_->setInterval(ms);
}

void TWBTreeView::SetReadOnly(bool value) { readOnly_ = value; }

TWBTreeNode* TWBTreeView::Selected() const {
  if (RightClickSelect && rightClickNode_) return rightClickNode_;
  return NodeOf(currentIndex());
}

void TWBTreeView::SetSelected(TWBTreeNode* node) {
  if (node)
    setCurrentIndex(IndexOf(node));
  else
    selectionModel()->clearCurrentIndex();
}

bool TWBTreeView::CanChange(TWBTreeNode* node) {
  bool allow = true;
  if (OnChanging) OnChanging(this, node, allow);
  return allow;
}
bool TWBTreeView::CanExpand(TWBTreeNode* node) {
  bool allow = true;
  if (OnExpanding) OnExpanding(this, node, allow);
  return allow;
}
bool TWBTreeView::CanCollapse(TWBTreeNode* node) {
  bool allow = true;
  if (OnCollapsing) OnCollapsing(this, node, allow);
  return allow;
}
bool TWBTreeView::CanEdit(TWBTreeNode* node) {
  bool allow = true;
  if (OnEditing) OnEditing(this, node, allow);
  return allow;
}
void TWBTreeView::Change(TWBTreeNode* node) {
  if (OnChange) OnChange(this, node);
}

void TWBTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (restoring_) {
    QTreeView::currentChanged(current, previous);
    return;
  }
  TWBTreeNode* node = NodeOf(current);
  if (!nodes_->ChangeSuspended() && !CanChange(node)) {
    // Refused: the previous node stays current.
    restoring_ = true;
    selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
    restoring_ = false;
    return;
  }
  QTreeView::currentChanged(current, previous);
  if (TWBTreeNode* old = NodeOf(previous)) old->SetStateBit(wbnsSelected, false);
  if (node) node->SetStateBit(wbnsSelected, true);
  if (nodes_->ChangeSuspended()) return;
  if (changeDelay_ > 0) {
    changeTimer_->stop();
    pendingChange_ = node;
    changeTimer_->start(changeDelay_);
  } else {
    Change(node);
  }
}

void TWBTreeView::FireChangeTimer() {
  changeTimer_->stop();
  TWBTreeNode* node = pendingChange_;
  pendingChange_ = nullptr;
  Change(node);
}

void TWBTreeView::Toggle(TWBTreeNode* node) {
  if (!node) return;
  if (node->Expanded())
    node->Collapse(false);
  else
    node->Expand(false);
}

void TWBTreeView::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const QModelIndex index = indexAt(pos);
  if (index.isValid() && event->button() == Qt::LeftButton) {
    const QRect item = visualRect(index);
    // The branch button, left of the item: expansion goes through the vetoes before the view acts.
    if (pos.x() < item.left() && pos.x() >= item.left() - indentation()) {
      Toggle(NodeOf(index));
      return;
    }
  }
  if (event->button() == Qt::RightButton) {
    rightClickNode_ = index.isValid() ? NodeOf(index) : nullptr;
    return;
  }
  QTreeView::mousePressEvent(event);
}

void TWBTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  QTreeView::mouseDoubleClickEvent(event);
  if (index.isValid() && event->button() == Qt::LeftButton && !IsEditing()) Toggle(NodeOf(index));
}

void TWBTreeView::keyPressEvent(QKeyEvent* event) {
  TWBTreeNode* node = NodeOf(currentIndex());
  if (node && !IsEditing()) {
    switch (event->key()) {
      case Qt::Key_Plus:
        node->Expand(false);
        return;
      case Qt::Key_Minus:
        node->Collapse(false);
        return;
      case Qt::Key_Asterisk:
        node->Expand(true);
        return;
      case Qt::Key_Right:
        if (!node->Expanded() && node->HasChildren()) {
          node->Expand(false);
          return;
        }
        break;
      case Qt::Key_Left:
        if (node->Expanded()) {
          node->Collapse(false);
          return;
        }
        break;
      default: break;
    }
  }
  QTreeView::keyPressEvent(event);
}

bool TWBTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger)) {
    TWBTreeNode* node = NodeOf(index);
    if (!node || readOnly_ || editing_ || !CanEdit(node)) return false;
    const bool started = QTreeView::edit(index, trigger, event);
    if (started) {
      editing_ = true;
      editCommitted_ = false;
    }
    return started;
  }
  return QTreeView::edit(index, trigger, event);
}

bool TWBTreeView::EditText(TWBTreeNode* node) {
  return node && edit(IndexOf(node), QAbstractItemView::AllEditTriggers, nullptr);
}

void TWBTreeView::EndEdit(bool cancel) {
  if (!editing_) return;
  QWidget* editor = viewport()->findChild<QLineEdit*>();
  if (!editor) return;
  if (!cancel) commitData(editor);
  closeEditor(editor, cancel ? QAbstractItemDelegate::RevertModelCache : QAbstractItemDelegate::SubmitModelCache);
}

void TWBTreeView::Edited(TWBTreeNode* node, const QString& text) {
  editCommitted_ = true;
  bool cancelled = false;
  QString s = text;
  if (OnEdited) OnEdited(this, node, cancelled, s);
  if (!cancelled && node) node->SetText(s.toStdString());
}

void TWBTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool wasEditing = editing_;
  editing_ = false;
  QTreeView::closeEditor(editor, hint);
  // A cancelled edit carries no text: it is reported with no node.
  if (wasEditing && !editCommitted_ && OnEdited) {
    bool cancelled = true;
    QString s;
    OnEdited(this, nullptr, cancelled, s);
  }
}

void TWBTreeView::ContextPopup(const QPoint& screen) {
  bool handled = false;
  if (OnContextPopup) OnContextPopup(this, screen, handled);
  if (!handled && PopupMenu) PopupMenu->popup(screen);
}

void TWBTreeView::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
    QPoint at = event->globalPos();
    if (TWBTreeNode* node = NodeOf(currentIndex()))
      at = viewport()->mapToGlobal(TextRect(node).bottomLeft() + QPoint(0, 1));
    ContextPopup(at);
    return;
  }
  TWBTreeNode* node = GetNodeAt(event->pos());
  if (OnNodeContext) {
    if (node) OnNodeContext(this, node, event->globalPos().x(), event->globalPos().y());
    rightClickNode_ = nullptr;
    ContextPopup(event->globalPos());
    return;
  }
  rightClickNode_ = RightClickSelect ? node : nullptr;
  ContextPopup(event->globalPos());
  rightClickNode_ = nullptr;
}

bool TWBTreeView::IsCustomDrawn(TCustomDrawTarget target, TCustomDrawStage stage) const {
  if (stage == TCustomDrawStage::cdPrePaint) {
    if (target == TCustomDrawTarget::dtControl)
      return OnCustomDraw || OnAdvancedCustomDraw || OnCustomDrawItem || OnAdvancedCustomDrawItem;
    if (target == TCustomDrawTarget::dtItem) return OnCustomDrawItem || OnAdvancedCustomDrawItem;
    return false;
  }
  if (target == TCustomDrawTarget::dtControl) return OnAdvancedCustomDraw || OnAdvancedCustomDrawItem;
  if (target == TCustomDrawTarget::dtItem) return static_cast<bool>(OnAdvancedCustomDrawItem);
  return false;
}

bool TWBTreeView::CustomDrawItem(TWBTreeNode* node, unsigned state, TCustomDrawStage stage, bool& paintImages,
                                 QPainter* painter) {
  bool defaultDraw = true;
  paintImages = true;
  canvas_ = painter;
  painter->save();
  if (stage == TCustomDrawStage::cdPrePaint && OnCustomDrawItem) OnCustomDrawItem(this, node, state, defaultDraw);
  if (OnAdvancedCustomDrawItem) OnAdvancedCustomDrawItem(this, node, state, stage, paintImages, defaultDraw);
  painter->restore();
  canvas_ = nullptr;
  return defaultDraw;
}

void TWBTreeView::paintEvent(QPaintEvent* event) {
  auto controlStage = [&](TCustomDrawStage stage) {
    bool defaultDraw = true;
    if (!OnCustomDraw && !OnAdvancedCustomDraw) return true;
    QPainter painter(viewport());
    canvas_ = &painter;
    if (stage == TCustomDrawStage::cdPrePaint && OnCustomDraw) OnCustomDraw(this, viewport()->rect(), defaultDraw);
    if (OnAdvancedCustomDraw) OnAdvancedCustomDraw(this, viewport()->rect(), stage, defaultDraw);
    canvas_ = nullptr;
    return defaultDraw;
  };
  if (IsCustomDrawn(TCustomDrawTarget::dtControl, TCustomDrawStage::cdPrePaint) &&
      !controlStage(TCustomDrawStage::cdPrePaint))
    return;
  QTreeView::paintEvent(event);
  if (IsCustomDrawn(TCustomDrawTarget::dtControl, TCustomDrawStage::cdPostPaint))
    controlStage(TCustomDrawStage::cdPostPaint);
}

void TWBTreeView::OnCaptionChanged() {
  const bool visible = caption_.Visible();
  setViewportMargins(0, visible ? caption_.Height() : 0, 0, 0);
  captionBar_->setVisible(visible);
  updateGeometries();
}

void TWBTreeView::updateGeometries() {
  QTreeView::updateGeometries();
  if (!captionBar_) return;
  // The tree's own geometry pass sets the top margin for its (hidden) header: the bar's comes back.
  const int margin = caption_.Visible() ? caption_.Height() : 0;
  if (viewportMargins().top() != margin) setViewportMargins(0, margin, 0, 0);
  const int frame = frameWidth();
  captionBar_->setGeometry(frame, frame, width() - 2 * frame, caption_.Height());
  captionBar_->raise();
  static_cast<TreeCaptionBar*>(captionBar_)->Relayout();
  KeepScrollBarBelowCaption();
}

void TWBTreeView::KeepScrollBarBelowCaption() {
  // The vertical scroll bar starts below the bar, which spans its column.
  QWidget* column = verticalScrollBar()->parentWidget();
  if (!column || column == this || !caption_.Visible()) return;
  if (!column->property("korvaneCaptionWatch").toBool()) {
    column->setProperty("korvaneCaptionWatch", true);
    column->installEventFilter(this);
  }
  const int below = frameWidth() + caption_.Height();
  QRect g = column->geometry();
  if (g.top() < below) {
    g.setTop(below);
    column->setGeometry(g);
  }
}

bool TWBTreeView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == verticalScrollBar()->parentWidget() &&
      (event->type() == QEvent::Move || event->type() == QEvent::Resize))
    KeepScrollBarBelowCaption();
  return QTreeView::eventFilter(watched, event);
}

void TWBTreeView::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  updateGeometries();
}

void TWBTreeView::SetDragAutomatic(bool value) {
  setDragEnabled(value);
  setAcceptDrops(true);
  setDragDropMode(value ? QAbstractItemView::DragDrop : QAbstractItemView::DropOnly);
}

void TWBTreeView::SetDropTarget(TWBTreeNode* node) {
  if (node == dropTarget_) return;
  if (dropTarget_) dropTarget_->SetStateBit(wbnsDropHilited, false);
  dropTarget_ = node;
  if (node) node->SetStateBit(wbnsDropHilited, true);
}

QPixmap TWBTreeView::DragImage(const TWBTreeNode* node) const {
  const QRect row = visualRect(IndexOf(node)).intersected(viewport()->rect());
  return row.isEmpty() ? QPixmap() : viewport()->grab(row);
}

// The dragged node is the current one, else the one under the cursor; its
// row is the drag image, held near its top-left corner.
void TWBTreeView::startDrag(Qt::DropActions supportedActions) {
  const QModelIndexList indexes = selectedIndexes();
  if (indexes.isEmpty()) return;
  TWBTreeNode* node = NodeOf(currentIndex());
  if (!node) node = GetNodeAt(viewport()->mapFromGlobal(QCursor::pos()));
  auto* drag = new QDrag(this);
  drag->setMimeData(model()->mimeData(indexes));
  if (node) {
    if (QPixmap image = DragImage(node); !image.isNull()) {
      drag->setPixmap(image);
      drag->setHotSpot(QPoint(DragHotSpot, DragHotSpot));
    }
  }
  drag->exec(supportedActions, defaultDropAction());
  SetDropTarget(nullptr);
}

void TWBTreeView::dragMoveEvent(QDragMoveEvent* event) {
  TWBTreeNode* node = GetNodeAt(event->position().toPoint());
  SetDropTarget(node);
  bool accept = false;
  if (OnDragOver) OnDragOver(this, event->source(), node, accept);
  if (accept)
    event->acceptProposedAction();
  else
    event->ignore();
}

void TWBTreeView::dragLeaveEvent(QDragLeaveEvent* event) {
  SetDropTarget(nullptr);
  QTreeView::dragLeaveEvent(event);
}

void TWBTreeView::dropEvent(QDropEvent* event) {
  TWBTreeNode* node = GetNodeAt(event->position().toPoint());
  SetDropTarget(nullptr);
  if (OnDragDrop) OnDragDrop(this, event->source(), node);
  event->acceptProposedAction();
}

void TWBTreeView::FullExpand() {
  for (const auto& root : nodes_->Roots()) root->Expand(true);
}

void TWBTreeView::FullCollapse() {
  for (const auto& root : nodes_->Roots()) root->Collapse(true);
}

bool TWBTreeView::AlphaSort() {
  nodes_->SortChildren(nullptr, nullptr, 0);
  for (TWBTreeNode* n = nodes_->GetFirstNode(); n; n = n->GetNext())
    if (n->Count() > 1) nodes_->SortChildren(n, nullptr, 0);
  return true;
}

}  // namespace korvane::components
