#pragma once
#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <functional>

#include "components/core/alignment.h"
#include "foundation/core/api.h"

// Buttons with one extra look or behaviour each: a push button with its own
// text alignment, word wrap and a buddy it docks to; radio buttons whose
// exclusivity is a numbered group among their siblings; a check box that can
// look like a push button.

namespace korvane::components {

enum TAlignmentVert { tavTop, tavCenter, tavBottom };

class KORVANE_API TButtonEx : public QPushButton {
  Q_OBJECT
 public:
  explicit TButtonEx(QWidget* parent = nullptr);
  ~TButtonEx() override;
  bool Flat() const { return isFlat(); }
  void SetFlatStyle(bool v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TAlignmentVert AlignmentVert() const { return alignmentVert_; }
  void SetAlignmentVert(TAlignmentVert v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  QWidget* Buddy() const { return buddy_; }
  /// Docks to the right edge of a sibling; another button's buddy is refused
  /// with an error, a control of another parent leaves no buddy.
  void SetBuddy(QWidget* buddy);
  /// Sits over the buddy's right frame, as tall as the buddy.
  void AutoPosition();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TAlignment alignment_ = TAlignment::taCenter;
  TAlignmentVert alignmentVert_ = tavCenter;
  bool wordWrap_ = false;
  QPointer<QWidget> buddy_;
};

class KORVANE_API TRadioButtonEx : public QRadioButton {
  Q_OBJECT
 public:
  explicit TRadioButtonEx(QWidget* parent = nullptr);
  int Group() const { return group_; }
  void SetGroup(int group) { group_ = group; }
  bool Checked() const { return isChecked(); }
  /// Checking unchecks the siblings of the same group only.
  void SetChecked(bool value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v) { alignment_ = v; update(); }
  TAlignmentVert AlignmentVert() const { return alignmentVert_; }
  void SetAlignmentVert(TAlignmentVert v) { alignmentVert_ = v; update(); }
  bool PushLike() const { return pushLike_; }
  void SetPushLike(bool v) { pushLike_ = v; update(); }
  bool Flat() const { return flat_; }
  void SetFlat(bool v) { flat_ = v; update(); }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v) { wordWrap_ = v; update(); }
  std::function<void(TRadioButtonEx*)> OnClick;

 protected:
  void nextCheckState() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int group_ = 0;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  TAlignmentVert alignmentVert_ = tavCenter;
  bool pushLike_ = false;
  bool flat_ = false;
  bool wordWrap_ = false;
};

class KORVANE_API TCheckBoxEx : public QCheckBox {
  Q_OBJECT
 public:
  explicit TCheckBoxEx(QWidget* parent = nullptr);
  bool PushLike() const { return pushLike_; }
  void SetPushLike(bool v);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool pushLike_ = false;
};

}  // namespace korvane::components
