#pragma once
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

#include "foundation/core/api.h"

// A two-arrow spin control that writes its position into its associated
// edit and draws itself as part of that edit's frame.

namespace korvane::components {

enum TUDAlignButton { udLeft, udRight };
enum TUDOrientation { udHorizontal, udVertical };
enum TUDBtnType { btNext, btPrev };

class RepeatTimer;

class KORVANE_API TUpDownEx : public QWidget {
  Q_OBJECT
 public:
  explicit TUpDownEx(QWidget* parent = nullptr);
  ~TUpDownEx() override;

  QWidget* Associate() const { return associate_; }
  /// Another up-down's associate is refused with an error; an up-down, a tree
  /// view, a list view, a data-aware edit or a control of another parent is
  /// not taken (Associate stays empty, no error).
  void SetAssociate(QWidget* value);
  int Min() const { return min_; }
  void SetMin(int v);
  int Max() const { return max_; }
  void SetMax(int v);
  int Increment() const { return increment_; }
  void SetIncrement(int v) { increment_ = v; }
  int Position() const { return position_; }
  void SetPosition(int v);
  TUDAlignButton AlignButton() const { return alignButton_; }
  void SetAlignButton(TUDAlignButton v);
  TUDOrientation Orientation() const { return orientation_; }
  void SetOrientation(TUDOrientation v);
  bool ArrowKeys() const { return arrowKeys_; }
  void SetArrowKeys(bool v) { arrowKeys_ = v; }
  bool Thousands() const { return thousands_; }
  void SetThousands(bool v);
  bool Wrap() const { return wrap_; }
  void SetWrap(bool v) { wrap_ = v; }

  /// Steps one increment up (btNext) or down (btPrev), as the arrows do.
  void Step(TUDBtnType direction);
  std::function<void(TUpDownEx*, bool& allowChange)> OnChanging;
  std::function<void(TUpDownEx*, TUDBtnType)> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool CanChange();
  void Attach();
  void WriteText();
  QPointer<QWidget> associate_;
  int min_ = 0, max_ = 100, increment_ = 1, position_ = 0;
  TUDAlignButton alignButton_ = udRight;
  TUDOrientation orientation_ = udVertical;
  bool arrowKeys_ = true, thousands_ = true, wrap_ = false;
  int pressed_ = -1;  // the arrow held down: 0 the first half, 1 the second
  TUDBtnType held_ = btNext;
  std::unique_ptr<RepeatTimer> repeat_;
};

}  // namespace korvane::components
