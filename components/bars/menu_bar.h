#pragma once
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QToolBar>
#include <functional>

#include "foundation/core/api.h"

class QMenu;
class QToolButton;

// A window's main menu shown inside a tool bar: one flat button per
// top-level item, opening that item's sub-menu at once; and an action whose
// targets the form decides in code.

namespace korvane::components {

class KORVANE_API TWBMenuBar : public QToolBar {
  Q_OBJECT
 public:
  explicit TWBMenuBar(QWidget* parent = nullptr);
  ~TWBMenuBar() override;

  /// The main menu: its actions are the top-level items. Not owned; the
  /// buttons go when the menu is destroyed.
  QMenu* Menu() const { return menu_; }
  void SetMenu(QMenu* menu);
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  QToolButton* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

  /// A key of the window: the menu's own shortcut handling takes it first.
  bool HandleAppKeyDown(int key, Qt::KeyboardModifiers modifiers);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ClearButtons();
  QMenu* menu_ = nullptr;
  QMetaObject::Connection menuGone_;
  std::vector<QToolButton*> buttons_;
};

class TWBTargetAction;
using TWBOnHandlesTarget = std::function<void(TWBTargetAction* sender, QObject* target, bool& handles)>;
using TWBOnTargetEvent = std::function<void(TWBTargetAction* sender, QObject* target)>;

class KORVANE_API TWBTargetAction : public QAction {
  Q_OBJECT
 public:
  explicit TWBTargetAction(QObject* parent = nullptr);
  ~TWBTargetAction() override;

  TWBOnHandlesTarget OnHandlesTarget;
  TWBOnTargetEvent OnUpdateTarget;
  TWBOnTargetEvent OnExecuteTarget;

  /// False unless OnHandlesTarget says otherwise.
  virtual bool HandlesTarget(QObject* target);
  virtual void UpdateTarget(QObject* target);
  virtual void ExecuteTarget(QObject* target);
};

}  // namespace korvane::components
