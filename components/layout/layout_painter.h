#pragma once
#include <QtCore/QObject>
#include <functional>

#include "components/core/layout_model.h"
#include "foundation/core/api.h"

class QPainter;

// The style hook placed on a form: groups and items whose style settings name
// it ask it for their metrics and their painting; an unassigned event falls
// back to the painter's own built-in look.

namespace korvane::components {

class TWBLayoutArea;

class KORVANE_API TWBLayoutAreaPainter : public QObject, public TWBLayoutPainterBase {
  Q_OBJECT
 public:
  explicit TWBLayoutAreaPainter(QObject* parent = nullptr);
  ~TWBLayoutAreaPainter() override;

  using PaintGroupEvent =
      std::function<void(TWBLayoutAreaPainter*, TWBLayoutArea*, QPainter&, TWBLayoutGroup*, TWBLayoutContainerPositions)>;
  using PaintItemEvent = std::function<void(TWBLayoutAreaPainter*, TWBLayoutArea*, QPainter&, TWBLayoutCustomItem*,
                                            TWBLayoutContainerPositions)>;
  void SetPaintGroup(PaintGroupEvent e);
  void SetPaintItem(PaintItemEvent e);
  /// The event when assigned (answers wblsCustom), else the painter's Style.
  TWBLayoutStyle FirePaintGroup(QPainter& painter, TWBLayoutGroup& group, TWBLayoutContainerPositions position);
  TWBLayoutStyle FirePaintItem(QPainter& painter, TWBLayoutCustomItem& item, TWBLayoutContainerPositions position);

 private:
  PaintGroupEvent onPaintGroup_;
  PaintItemEvent onPaintItem_;
};

/// Paints one group or item with its style (the painter's when custom); the
/// painter's origin is the area's client origin.
KORVANE_API void PaintLayoutGroup(QPainter& painter, TWBLayoutArea& area, TWBLayoutGroup& group,
                                  TWBLayoutContainerPositions position);
KORVANE_API void PaintLayoutItem(QPainter& painter, TWBLayoutArea& area, TWBLayoutCustomItem& item,
                                 TWBLayoutContainerPositions position);

}  // namespace korvane::components
