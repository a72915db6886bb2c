#pragma once
#include <QtWidgets/QListView>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QWidget>
#include <functional>

#include "components/controls/button_ex.h"
#include "foundation/core/api.h"

class QTabBar;

// Tab and page controls with a flat frame, a drop-down look-alike, and the
// list shell of the parameter editor.

namespace korvane::components {

/// Tabs over a display area framed by one flat line right and below.
class KORVANE_API TTabControlEx : public QWidget {
  Q_OBJECT
 public:
  explicit TTabControlEx(QWidget* parent = nullptr);
  QTabBar* Tabs() const { return tabs_; }
  /// The display area: below the tabs, top raised by 3 and the rest moved by one.
  QRect DisplayRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QTabBar* tabs_;
};

class KORVANE_API TPageControlEx : public QTabWidget {
  Q_OBJECT
 public:
  explicit TPageControlEx(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

enum TWBDropStyle { wbdsDropDown, wbdsLeft, wbdsRight };

/// A caption box with a drop-down arrow, or a left or right arrow button alone.
class KORVANE_API TWBDropPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TWBDropPanel(QWidget* parent = nullptr);
  TWBDropStyle Style() const { return style_; }
  void SetStyle(TWBDropStyle v);
  int Border() const { return border_; }
  void SetBorder(int v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& v);
  std::function<void(TWBDropPanel*)> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  TWBDropStyle style_ = wbdsDropDown;
  int border_ = 0;
  TAlignment alignment_ = TAlignment::taCenter;
  QString caption_;
};

/// An owner-drawn list shell: how its rows are drawn and edited is its user's.
class KORVANE_API TWBParameterEditor : public QListView {
  Q_OBJECT
 public:
  explicit TWBParameterEditor(QWidget* parent = nullptr);
};

}  // namespace korvane::components
