#include "components/bars/menu_bar.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace korvane::components {

namespace {

// The first enabled action of a menu tree whose shortcut is `keys`.
QAction* FindShortcut(QMenu* menu, const QKeySequence& keys) {
  for (QAction* action : menu->actions()) {
    if (action->menu()) {
      if (QAction* inner = FindShortcut(action->menu(), keys)) return inner;
    } else if (action->isEnabled() && !action->shortcut().isEmpty() &&
               action->shortcut().matches(keys) == QKeySequence::ExactMatch) {
      return action;
    }
  }
  return nullptr;
}

}  // namespace

TWBMenuBar::TWBMenuBar(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  // A menu bar's buttons carry no drop-down arrow.
  setStyleSheet("QToolBar { border: none; } QToolButton::menu-indicator { image: none; width: 0px; }");
  qApp->installEventFilter(this);
}

TWBMenuBar::~TWBMenuBar() {
  qApp->removeEventFilter(this);
  if (menuGone_) disconnect(menuGone_);
}

void TWBMenuBar::ClearButtons() {
  while (!buttons_.empty()) {
    delete buttons_.back();
    buttons_.pop_back();
  }
  clear();
}

void TWBMenuBar::SetMenu(QMenu* menu) {
  if (menu == menu_) return;
  ClearButtons();
  if (menuGone_) disconnect(menuGone_);
  menu_ = menu;
  if (!menu) return;
  menuGone_ = connect(menu, &QObject::destroyed, this, [this] {
    menu_ = nullptr;
    ClearButtons();
  });
  for (QAction* item : menu->actions()) {
    if (item->isSeparator()) continue;
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setDefaultAction(item);
    button->setPopupMode(QToolButton::InstantPopup);
    addWidget(button);
    buttons_.push_back(button);
  }
}

bool TWBMenuBar::HandleAppKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (!menu_) return false;
  const QKeySequence keys(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
  QAction* action = FindShortcut(menu_, keys);
  if (!action) return false;
  action->trigger();
  return true;
}

bool TWBMenuBar::eventFilter(QObject* watched, QEvent* event) {
  // A key for any control of the bar's window: the menu's shortcuts come first.
  if (event->type() == QEvent::KeyPress && menu_ && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (widget->window() == window() && widget->hasFocus() && !key->isAutoRepeat() &&
        HandleAppKeyDown(key->key(), key->modifiers()))
      return true;
  }
  return QToolBar::eventFilter(watched, event);
}

TWBTargetAction::TWBTargetAction(QObject* parent) : QAction(parent) {}
TWBTargetAction::~TWBTargetAction() = default;

bool TWBTargetAction::HandlesTarget(QObject* target) {
  bool handles = false;
  if (OnHandlesTarget) OnHandlesTarget(this, target, handles);
  return handles;
}

void TWBTargetAction::UpdateTarget(QObject* target) {
  if (OnUpdateTarget) OnUpdateTarget(this, target);
}

void TWBTargetAction::ExecuteTarget(QObject* target) {
  if (OnExecuteTarget) OnExecuteTarget(this, target);
}

}  // namespace korvane::components
