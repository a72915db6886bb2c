#include "components/editors/value_delegate.h"

#include "components/core/ui_ground.h"
#include "components/editors/editor.h"

namespace korvane::components {

TWBValueDelegate::TWBValueDelegate(EditorFactory factory, QObject* parent)
    : QStyledItemDelegate(parent), factory_(std::move(factory)) {}

TWBValueDelegate::~TWBValueDelegate() = default;

QWidget* TWBValueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  if (TWBEditor* editor = factory_ ? factory_(index.column(), parent) : nullptr) return editor;
  return QStyledItemDelegate::createEditor(parent, option, index);
}

void TWBValueDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* typed = qobject_cast<TWBEditor*>(editor)) {
    typed->AssignText(index.data(Qt::EditRole).toString());
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void TWBValueDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* typed = qobject_cast<TWBEditor*>(editor);
  if (!typed) return QStyledItemDelegate::setModelData(editor, model, index);
  try {
    model->setData(index, typed->GetValueAsString(), Qt::EditRole);
  } catch (const Exception&) {
    Beep();
  }
}

}  // namespace korvane::components
