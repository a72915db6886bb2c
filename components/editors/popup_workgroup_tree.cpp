#include "components/editors/popup_workgroup_tree.h"

#include <QtCore/QAbstractItemModel>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>
#include <algorithm>
#include <strings.h>

#include "components/base/edge_painter.h"
#include "components/base/popup_grip.h"
#include "components/editors/editor_controller.h"
#include "components/editors/workgroup_editor.h"

namespace korvane::components {

namespace {

constexpr int TopHomePosition = -1;

}  // namespace

/// The tree's items, filled level by level as the view expands them.
class WorkgroupTreeModel : public QAbstractItemModel {
 public:
  struct Node {
    int position = -2;  // order position; -1 the top Home item; -2 the root
    std::uint32_t id = WorkgroupIdNone;
    Node* parent = nullptr;
    bool fetched = false;
    bool expandable = false;
    std::vector<std::unique_ptr<Node>> children;
    int Row() const {
      if (!parent) return 0;
      for (std::size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this) return static_cast<int>(i);
      return 0;
    }
  };

  explicit WorkgroupTreeModel(TPopupWorkgroupTree& popup) : popup_(popup) { root_.fetched = true; }

  Node* NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : const_cast<Node*>(&root_);
  }
  QModelIndex IndexOf(Node* node) const {
    return node == &root_ || !node ? QModelIndex() : createIndex(node->Row(), 0, node);
  }
  Node& Root() { return root_; }

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    Node* node = NodeOf(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(node->children.size())) return {};
    return createIndex(row, 0, node->children[static_cast<std::size_t>(row)].get());
  }
  QModelIndex parent(const QModelIndex& child) const override {
    if (!child.isValid()) return {};
    return IndexOf(NodeOf(child)->parent);
  }
  int rowCount(const QModelIndex& parent) const override {
    return static_cast<int>(NodeOf(parent)->children.size());
  }
  int columnCount(const QModelIndex&) const override { return 1; }
  bool hasChildren(const QModelIndex& parent) const override {
    const Node* node = NodeOf(parent);
    if (node == &root_) return !root_.children.empty();
    return node->expandable && (!node->fetched || !node->children.empty());
  }
  bool canFetchMore(const QModelIndex& parent) const override {
    const Node* node = NodeOf(parent);
    return parent.isValid() && node->expandable && !node->fetched;
  }
  void fetchMore(const QModelIndex& parent) override {
    Node* node = NodeOf(parent);
    if (!parent.isValid() || node->fetched) return;
    Load(node, node->position + 1);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const Node* node = NodeOf(index);
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return Text(*node);
    if (role == Qt::DecorationRole) {
      const auto images = popup_.Editor()->GetImages();
      if (!images) return {};
      const int image = Image(*node);
      if (image >= 0 && image < static_cast<int>(images->size())) return images->at(static_cast<std::size_t>(image));
    }
    return {};
  }

  /// Loads an order position's workgroups under a node.
  void Load(Node* parent, int position) {
    TWBWorkgroupEditor* editor = popup_.Editor();
    const WorkgroupHost host = editor->Host();
    const auto& order = popup_.order_;
    const std::uint32_t level = static_cast<std::uint32_t>(order.Levels[position] & woLevelMask);
    const bool last = position + 1 >= order.Count;
    std::vector<std::unique_ptr<Node>> items;
    host.FireGetWorkgroupList(parent == &root_ ? WorkgroupIdNone : parent->id, level, [&](std::uint32_t id) {
      auto node = std::make_unique<Node>();
      node->position = position;
      node->id = id;
      node->parent = parent;
      node->expandable = !last;
      items.push_back(std::move(node));
    });
    if (editor->Sorted) {
      const TWBWorkgroupInfo sortType = host.FireGetWorkgroupSortType(level);
      std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        if (editor->SortCallback) {
          int order = 0;
          host.FireGetWorkgroupSort(a->id, b->id, sortType, order);
          return order < 0;
        }
        return strcasecmp(Text(*a).toUtf8().constData(), Text(*b).toUtf8().constData()) < 0;
      });
    }
    if (host.HomeCapability(wcLevelHome)) {
      auto home = std::make_unique<Node>();
      home->position = position;
      home->id = 0;
      home->parent = parent;
      home->expandable = !last;
      items.insert(items.begin(), std::move(home));
    }
    const QModelIndex parentIndex = IndexOf(parent);
    parent->fetched = true;
    if (items.empty()) {
      // Nothing below: the item loses its button.
      if (parent != &root_) emit dataChanged(parentIndex, parentIndex);
      return;
    }
    beginInsertRows(parentIndex, static_cast<int>(parent->children.size()),
                    static_cast<int>(parent->children.size() + items.size()) - 1);
    for (auto& item : items) parent->children.push_back(std::move(item));
    endInsertRows();
  }

  void AddTopHome() {
    auto home = std::make_unique<Node>();
    home->position = TopHomePosition;
    home->id = 0;
    home->parent = &root_;
    beginInsertRows({}, 0, 0);
    root_.children.insert(root_.children.begin(), std::move(home));
    endInsertRows();
  }

 private:
  QString Text(const Node& node) const {
    const WorkgroupHost host = popup_.Editor()->Host();
    if (node.position == TopHomePosition) return ToQt(std::string(SHome));
    const std::uint32_t level = static_cast<std::uint32_t>(popup_.order_.Levels[node.position] & woLevelMask);
    if (node.id == 0) return ToQt(std::string(SHome) + " " + host.FireGetWorkgroupDisplayNames(level));
    const std::uint32_t itemLevel = host.FireGetWorkgroupLevel(node.id);
    const TWBWorkgroupInfo info = host.FireGetWorkgroupDisplayType(itemLevel);
    return ToQt(host.FireGetWorkgroupInfo(node.id, info, "<unknown>"));
  }
  int Image(const Node& node) const {
    const WorkgroupHost host = popup_.Editor()->Host();
    // The top Home item asks with the Home bit, as the list popup's Home entries do.
    if (node.position == TopHomePosition) return host.FireGetWorkgroupImage(wgHomeImage);
    return host.FireGetWorkgroupImage(static_cast<std::uint32_t>(popup_.order_.Levels[node.position] & woLevelMask));
  }

  TPopupWorkgroupTree& popup_;
  Node root_;
};

TPopupWorkgroupTree::TPopupWorkgroupTree(TWBCustomComboEditor* owner)
    : TPopupControl(
          RequireOwner<TWBWorkgroupEditor>(owner, "TPopupWorkgroupTree: Owner is not a TWBWorkgroupEditor.")) {
  model_ = std::make_unique<WorkgroupTreeModel>(*this);
  tree_ = new QTreeView(Window());
  tree_->setObjectName("workgroupTree");
  tree_->header()->hide();
  tree_->setFrameShape(QFrame::NoFrame);
  tree_->setFocusPolicy(Qt::NoFocus);
  tree_->setFont(GetOwnerFont());
  tree_->setModel(model_.get());
  QObject::connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, Window(),
                   [this] { Guard([&] { UpdateWorkgroupDisplay(); }); });
  QObject::connect(tree_, &QTreeView::doubleClicked, Window(), [this](const QModelIndex& index) {
    Guard([&] {
      if (!model_->hasChildren(index)) CloseDropDown(false);
    });
  });
  grip_ = new PopupGrip(Window());
  const UiMetrics& ui = CurrentUiMetrics();
  grip_->resize(ui.ScrollBarSize, ui.ScrollBarSize);
  Window()->setMinimumSize(ui.ScrollBarSize + ui.FrameSize, ui.ScrollBarSize + ui.FrameSize);
}

TPopupWorkgroupTree::~TPopupWorkgroupTree() {
  // The view goes before the model it shows.
  delete tree_;
}

TWBWorkgroupEditor* TPopupWorkgroupTree::Editor() const { return static_cast<TWBWorkgroupEditor*>(Owner()); }

QSize TPopupWorkgroupTree::GetSize() {
  if (const TWBEditorController* controller = Editor()->GetController())
    return QSize(controller->Settings().WorkgroupWidth, controller->Settings().WorkgroupHeight);
  return QSize(Editor()->width(), 200);
}

bool TPopupWorkgroupTree::Initialize(const QString& text, char chActivate) {
  const std::string mask = Editor()->GetWorkgroupMask();
  int pos = 1;
  order_ = {};
  if (!ScanWorkgroupOrder(mask, pos, order_) || order_.Count <= 0) return false;
  model_->Load(&model_->Root(), 0);
  if (Editor()->Host().HomeCapability(wcTopHome)) model_->AddTopHome();
  TWORKGROUPDESCRIPTOR descriptor;
  pos = 1;
  if (ScanWorkgroup(ToStd(text), mask, pos, descriptor, swAllowWildcards)) SelectWorkgroup(descriptor);
  Resized();
  return TPopupControl::Initialize(text, chActivate);
}

void TPopupWorkgroupTree::OnCloseDropDown(bool cancelled) {
  if (TWBEditorController* controller = Editor() ? Editor()->GetController() : nullptr) {
    controller->MutableSettings().WorkgroupWidth = Window()->width();
    controller->MutableSettings().WorkgroupHeight = Window()->height();
  }
  TPopupControl::OnCloseDropDown(cancelled);
}

void TPopupWorkgroupTree::Resized() {
  const int edge = CurrentUiMetrics().EdgeSize;
  const QRect c = Window()->rect();
  tree_->setGeometry(c.adjusted(edge, edge, -edge, -edge));
  if (grip_->TopRight() != DroppedAbove()) grip_->SetTopRight(DroppedAbove());
  grip_->move(c.right() + 1 - grip_->width(), DroppedAbove() ? c.top() : c.bottom() + 1 - grip_->height());
  grip_->raise();
}

void TPopupWorkgroupTree::PaintWindow(QPainter& painter) {
  QRect r = Window()->rect();
  painter.fillRect(r, Window()->palette().color(QPalette::Button));
  EdgePainter::DrawEdge(painter, r, EDGE_SUNKEN, BF_RECT, Window()->palette());
}

bool TPopupWorkgroupTree::GetSelectedWorkgroup(TLARGEWORKGROUP& chosen) const {
  chosen = TLARGEWORKGROUP{};
  chosen.Count = MaxWorkgroupCodes;
  const QModelIndex current = tree_->currentIndex();
  if (!current.isValid()) return false;
  for (auto* node = model_->NodeOf(current); node && node->position >= 0; node = node->parent)
    chosen.Ids[static_cast<std::size_t>(order_.Levels[node->position] & woLevelMask)] = node->id;
  return true;
}

void TPopupWorkgroupTree::UpdateWorkgroupDisplay() {
  const QModelIndex current = tree_->currentIndex();
  if (!current.isValid()) {
    SetOwnerText({});
    return;
  }
  if (model_->NodeOf(current)->position == TopHomePosition) {
    SetOwnerText(ToQt(std::string(SHome)));
    return;
  }
  TLARGEWORKGROUP chosen;
  GetSelectedWorkgroup(chosen);
  SetOwnerText(ToQt(ChosenWorkgroupText(Editor()->Host(), order_, chosen, Editor()->GetWorkgroupMask())));
}

void TPopupWorkgroupTree::SelectWorkgroup(const TWORKGROUPDESCRIPTOR& descriptor) {
  auto& root = model_->Root();
  const WorkgroupHost host = Editor()->Host();
  if (descriptor.Flags & wdHome) {
    if (!root.children.empty() && root.children.front()->position == TopHomePosition)
      tree_->setCurrentIndex(model_->IndexOf(root.children.front().get()));
    return;
  }
  WorkgroupTreeModel::Node* current = &root;
  std::uint32_t parent = WorkgroupIdNone;
  for (int position = 0; position < order_.Count; ++position) {
    const auto& field = descriptor.Levels[static_cast<std::size_t>(order_.Levels[position] & woLevelMask)];
    if (!(field.Flags & wlPresent)) break;
    const std::uint32_t id =
        host.FireGetWorkgroupID(parent, static_cast<std::uint32_t>(order_.Levels[position]), field.Text);
    if (current != &root && !current->fetched) model_->fetchMore(model_->IndexOf(current));
    WorkgroupTreeModel::Node* found = nullptr;
    for (auto& child : current->children)
      if (child->position == position && child->id == id) found = child.get();
    if (!found) break;
    if (current != &root) tree_->expand(model_->IndexOf(current));
    current = found;
    parent = id;
  }
  if (current != &root) tree_->setCurrentIndex(model_->IndexOf(current));
}

void TPopupWorkgroupTree::Enter() {
  const QModelIndex current = tree_->currentIndex();
  if (!current.isValid()) return;
  if (model_->hasChildren(current)) {
    tree_->expand(current);
    const QModelIndex first = model_->index(0, 0, current);
    if (first.isValid()) tree_->setCurrentIndex(first);
    return;
  }
  CloseDropDown(false);
}

bool TPopupWorkgroupTree::KeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Enter();
    return true;
  }
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
  QApplication::sendEvent(tree_, &copy);
  return true;
}

bool TPopupWorkgroupTree::KeyUp(QKeyEvent*) { return true; }

void TPopupWorkgroupTree::Wheel(QWheelEvent* event) { QApplication::sendEvent(tree_->viewport(), event); }

}  // namespace korvane::components
