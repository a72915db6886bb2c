#pragma once
#include <functional>

#include <QtWidgets/QStyledItemDelegate>

#include "foundation/core/api.h"

namespace korvane::components {

class TWBEditor;

/// Lets an item view edit a column's values with the typed editor of that
/// column, under the editor's scanning and formatting rules.
class KORVANE_API TWBValueDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  /// Makes the editor for a column (null: the view's plain editor).
  using EditorFactory = std::function<TWBEditor*(int column, QWidget* parent)>;
  explicit TWBValueDelegate(EditorFactory factory, QObject* parent = nullptr);
  ~TWBValueDelegate() override;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  /// Writes the canonical text; text that does not scan beeps and keeps the model's value.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  EditorFactory factory_;
};

}  // namespace korvane::components
