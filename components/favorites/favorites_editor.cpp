#include "components/favorites/favorites_editor.h"

#include <QtCore/QPointer>
#include <QtGui/QActionGroup>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "components/favorites/favorites_bar.h"
#include "foundation/core/format.h"

namespace korvane::components {

namespace {

constexpr const char* EditorProperty = "FavoritesBarEditor";
constexpr int NodeRole = Qt::UserRole;

QString NodeText(const std::string& s) { return QString::fromStdString(s); }

// The add-item picture: the default item picture with a small plus.
QIcon AddItemPicture() {
  QPixmap pixmap = TWBFavoritesBar::DefaultImage(true).pixmap(16, 16);
  QPainter p(&pixmap);
  p.fillRect(9, 9, 7, 7, Qt::white);
  p.fillRect(10, 12, 5, 1, QColor(0, 128, 0));
  p.fillRect(12, 10, 1, 5, QColor(0, 128, 0));
  return QIcon(pixmap);
}

TWBFavoritesGroup* GroupOf(QTreeWidgetItem* node) {
  if (!node) return nullptr;
  QTreeWidgetItem* top = node->parent() ? node->parent() : node;
  return static_cast<TWBFavoritesGroup*>(top->data(0, NodeRole).value<void*>());
}

TWBFavoritesItem* ItemOf(QTreeWidgetItem* node) {
  return node && node->parent() ? static_cast<TWBFavoritesItem*>(node->data(0, NodeRole).value<void*>()) : nullptr;
}

}  // namespace

TWBFavoritesBarEditorDialog::TWBFavoritesBarEditorDialog(TWBFavoritesBar* bar, FavoritesSelectObject select)
    : QDialog(nullptr), bar_(bar), select_(std::move(select)) {
  setWindowTitle("Favorites bar groups");
  setAttribute(Qt::WA_DeleteOnClose);
  resize(423 * 96 / 120, 229 * 96 / 120 + 40);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  toolbar_ = new QToolBar(this);
  toolbar_->setIconSize(QSize(16, 16));
  auto button = [&](const QIcon& icon, const QString& tip, void (TWBFavoritesBarEditorDialog::*slot)()) {
    auto* b = new QToolButton(toolbar_);
    b->setIcon(icon);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, slot);
    toolbar_->addWidget(b);
    return b;
  };
  QStyle* s = style();
  add_ = button(s->standardIcon(QStyle::SP_FileDialogNewFolder), "Add group", &TWBFavoritesBarEditorDialog::AddGroup);
  addItem_ = button(AddItemPicture(), "Add item", &TWBFavoritesBarEditorDialog::AddItem);
  toolbar_->addSeparator();
  remove_ = button(s->standardIcon(QStyle::SP_TrashIcon), "Remove", &TWBFavoritesBarEditorDialog::RemoveSelected);
  toolbar_->addSeparator();
  up_ = button(s->standardIcon(QStyle::SP_ArrowUp), "Move up", &TWBFavoritesBarEditorDialog::MoveUp);
  down_ = button(s->standardIcon(QStyle::SP_ArrowDown), "Move down", &TWBFavoritesBarEditorDialog::MoveDown);
  layout->addWidget(toolbar_);
  view_ = new QTreeWidget(this);
  view_->setHeaderHidden(true);
  view_->setIndentation(19);
  layout->addWidget(view_, 1);
  connect(view_, &QTreeWidget::currentItemChanged, this, [this] { ViewChange(); });
  // The dialog goes with its bar.
  connect(bar_, &QObject::destroyed, this, [this] {
    bar_ = nullptr;
    close();
  });
  InitializeView();
  UpdateToolbarItems();
}

TWBFavoritesBarEditorDialog::~TWBFavoritesBarEditorDialog() {
  if (bar_) bar_->setProperty(EditorProperty, QVariant());
}

void TWBFavoritesBarEditorDialog::InitializeView() {
  view_->clear();
  if (!bar_) return;
  QIcon groupIcon = style()->standardIcon(QStyle::SP_DirIcon);
  QIcon itemIcon = TWBFavoritesBar::DefaultImage(true);
  TWBFavoritesGroups& groups = bar_->Groups();
  for (int g = 0; g < groups.Count(); ++g) {
    TWBFavoritesGroup* group = groups.Groups(g);
    auto* node = new QTreeWidgetItem(view_, {NodeText(group->Caption())});
    node->setIcon(0, groupIcon);
    node->setData(0, NodeRole, QVariant::fromValue<void*>(group));
    for (int i = 0; i < group->Items().Count(); ++i) {
      TWBFavoritesItem* item = group->Items().Items(i);
      auto* child = new QTreeWidgetItem(node, {NodeText(item->Caption())});
      child->setIcon(0, itemIcon);
      child->setData(0, NodeRole, QVariant::fromValue<void*>(item));
    }
  }
  view_->expandAll();
}

void TWBFavoritesBarEditorDialog::UpdateToolbarItems() {
  QTreeWidgetItem* node = view_->currentItem();
  remove_->setEnabled(node != nullptr);
  QTreeWidgetItem* parent = node ? node->parent() : nullptr;
  const int index = node ? (parent ? parent->indexOfChild(node) : view_->indexOfTopLevelItem(node)) : -1;
  const int count = node ? (parent ? parent->childCount() : view_->topLevelItemCount()) : 0;
  up_->setEnabled(node && index > 0);
  down_->setEnabled(node && index < count - 1);
}

void TWBFavoritesBarEditorDialog::ViewChange() {
  UpdateToolbarItems();
  QTreeWidgetItem* node = view_->currentItem();
  if (select_) select_(GroupOf(node), ItemOf(node));
}

void TWBFavoritesBarEditorDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && bar_ && view_->currentItem() && select_)
    select_(GroupOf(view_->currentItem()), ItemOf(view_->currentItem()));
}

void TWBFavoritesBarEditorDialog::AddGroup() {
  if (!bar_) return;
  TWBFavoritesGroup* group = bar_->Groups().Add();
  group->SetCaption(Format("Group %.2d", group->Index()));
  auto* node = new QTreeWidgetItem(view_, {NodeText(group->Caption())});
  node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
  node->setData(0, NodeRole, QVariant::fromValue<void*>(group));
  view_->setCurrentItem(node);
  UpdateToolbarItems();
}

void TWBFavoritesBarEditorDialog::AddItem() {
  QTreeWidgetItem* node = view_->currentItem();
  if (!bar_ || !node) return;
  QTreeWidgetItem* groupNode = node->parent() ? node->parent() : node;
  TWBFavoritesGroup* group = GroupOf(groupNode);
  TWBFavoritesItem* item = group->Items().Add();
  item->SetCaption(Format("Item %.2d", item->Index()));
  auto* child = new QTreeWidgetItem(groupNode, {NodeText(item->Caption())});
  child->setIcon(0, TWBFavoritesBar::DefaultImage(true));
  child->setData(0, NodeRole, QVariant::fromValue<void*>(item));
  groupNode->setExpanded(true);
  view_->setCurrentItem(child);
  UpdateToolbarItems();
}

void TWBFavoritesBarEditorDialog::RemoveSelected() {
  QTreeWidgetItem* node = view_->currentItem();
  if (!bar_ || !node) return;
  TWBFavoritesGroup* group = GroupOf(node);
  if (TWBFavoritesItem* item = ItemOf(node))
    group->Items().Delete(item->Index());
  else
    bar_->Groups().Delete(group->Index());
  delete node;
  UpdateToolbarItems();
}

void TWBFavoritesBarEditorDialog::Move(int by) {
  QTreeWidgetItem* node = view_->currentItem();
  if (!bar_ || !node) return;
  QTreeWidgetItem* parent = node->parent();
  const int index = parent ? parent->indexOfChild(node) : view_->indexOfTopLevelItem(node);
  const int count = parent ? parent->childCount() : view_->topLevelItemCount();
  const int to = index + by;
  if (to < 0 || to >= count) return;
  const bool expanded = node->isExpanded();
  if (parent) {
    parent->takeChild(index);
    parent->insertChild(to, node);
    GroupOf(node)->Items().Move(index, to);
    bar_->update();
  } else {
    view_->takeTopLevelItem(index);
    view_->insertTopLevelItem(to, node);
    bar_->Groups().Move(index, to);
  }
  node->setExpanded(expanded);
  view_->setCurrentItem(node);
  UpdateToolbarItems();
}

void TWBFavoritesBarEditorDialog::MoveUp() { Move(-1); }
void TWBFavoritesBarEditorDialog::MoveDown() { Move(1); }

// ---- the verbs ----

QString TWBFavoritesBarEditor::GetVerb(int index) const {
  switch (index) {
    case 0: return "Group Editor...";
    case 1: return "-";
    case 2: return "Select Group";
    default: return {};
  }
}

void TWBFavoritesBarEditor::ExecuteVerb(int index) {
  if (index == 0) Edit();
}

void TWBFavoritesBarEditor::PrepareItem(int index, QMenu* menu) {
  if (index != 2 || !menu || !bar_) return;
  menu->clear();
  TWBFavoritesGroups& groups = bar_->Groups();
  menu->setEnabled(groups.Count() > 0);
  auto* exclusive = new QActionGroup(menu);
  for (int g = 0; g < groups.Count(); ++g) {
    TWBFavoritesGroup* group = groups.Groups(g);
    QAction* entry = menu->addAction(NodeText(Format("%.2d. %s", g + 1, group->Caption().c_str())));
    entry->setCheckable(true);
    entry->setData(g);
    entry->setActionGroup(exclusive);
    entry->setChecked(group == bar_->ActiveGroup());
    QPointer<TWBFavoritesBar> bar(bar_);
    QObject::connect(entry, &QAction::triggered, menu, [bar, g] {
      if (bar && g < bar->Groups().Count()) bar->SetActiveGroup(bar->Groups().Groups(g));
    });
  }
}

TWBFavoritesBarEditorDialog* TWBFavoritesBarEditor::Edit() {
  if (!bar_) return nullptr;
  if (auto* open = qobject_cast<TWBFavoritesBarEditorDialog*>(bar_->property(EditorProperty).value<QObject*>())) {
    open->raise();
    open->activateWindow();
    return open;
  }
  auto* dialog = new TWBFavoritesBarEditorDialog(bar_, OnSelectObject);
  bar_->setProperty(EditorProperty, QVariant::fromValue<QObject*>(dialog));
  dialog->show();
  return dialog;
}

}  // namespace korvane::components
