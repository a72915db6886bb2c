#pragma once
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/core/status_parts.h"
#include "foundation/core/api.h"

class QSizeGrip;

// A status line for the bottom of a window: a row of panels, or one simple
// text across the bar. Texts reach their parts as a native status control's
// would: marked on a change and sent at the next paint, with alignment as
// leading tabs.

namespace korvane::components {

class TWBStatusBar;

enum class TWBStatusPanelStyle { psText, psOwnerDraw };
enum class TWBStatusPanelBevel { pbNone, pbLowered, pbRaised };

class KORVANE_API TWBStatusPanel {
 public:
  TWBStatusPanel(TWBStatusBar* bar, int index);

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  int Width() const { return width_; }
  void SetWidth(int width);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  TWBStatusPanelBevel Bevel() const { return bevel_; }
  void SetBevel(TWBStatusPanelBevel bevel);
  TWBStatusPanelStyle Style() const { return style_; }
  void SetStyle(TWBStatusPanelStyle style);
  /// Right to left: on a change, ParentBiDiMode goes off.
  bool RightToLeft() const { return rightToLeft_; }
  void SetRightToLeft(bool value);
  bool ParentBiDiMode() const { return parentBiDi_; }
  void SetParentBiDiMode(bool value);
  int Index() const { return index_; }
  /// Text, width, alignment, bevel and style; not the reading direction.
  void Assign(const TWBStatusPanel& source);

 private:
  friend class TWBStatusBar;
  void Changed(bool all);
  TWBStatusBar* bar_;
  int index_;
  std::string text_;
  int width_ = 50;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  TWBStatusPanelBevel bevel_ = TWBStatusPanelBevel::pbLowered;
  TWBStatusPanelStyle style_ = TWBStatusPanelStyle::psText;
  bool rightToLeft_ = false;
  bool parentBiDi_ = true;
  bool updateNeeded_ = false;
};

class KORVANE_API TWBStatusBar : public QWidget {
  Q_OBJECT
 public:
  explicit TWBStatusBar(QWidget* parent = nullptr);
  ~TWBStatusBar() override;

  // The panels.
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  TWBStatusPanel* Panel(int index) const { return panels_.at(static_cast<std::size_t>(index)).get(); }
  TWBStatusPanel* AddPanel();
  void ClearPanels();

  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool value);
  const std::string& SimpleText() const { return simpleText_; }
  void SetSimpleText(const std::string& text);
  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool value);
  bool AutoHint = false;
  bool UseSystemFont() const { return useSystemFont_; }
  void SetUseSystemFont(bool value);

  std::function<void(TWBStatusBar*)> OnHint;
  std::function<void(TWBStatusBar*, TWBStatusPanel*, const QRect&)> OnDrawPanel;
  /// The painter while OnDrawPanel runs.
  QPainter* Canvas() const { return canvas_; }

  /// A hint for the bar (the application's status tips): OnHint when
  /// assigned, else with AutoHint the simple text or the first panel's text.
  /// Answers whether the hint was taken.
  bool ExecuteHint(const std::string& hint);
  /// Mirrors the panels (contents reversed, widths kept at their places).
  void FlipChildren();

  // What the parts hold: the edges, the rectangles and the texts as sent.
  std::vector<int> PartEdges() const { return edges_; }
  std::vector<Rect> PartRects() const;
  std::string PartText(int part) const;
  std::string SentSimpleText() const { return sentSimple_; }
  bool GripShown() const;

  QSize sizeHint() const override;

 protected:
  virtual bool DoHint();
  virtual void DrawPanel(TWBStatusPanel& panel, const QRect& rect);
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TWBStatusPanel;
  void UpdatePanels(bool updateRects, bool updateText);
  void UpdatePanel(int index, bool repaint);
  void UpdateSimpleText();
  void UpdateGrip();
  void SyncToSystemFont();
  bool RightToLeftAlignment() const;

  std::vector<std::unique_ptr<TWBStatusPanel>> panels_;
  std::vector<int> edges_{-1};
  std::vector<std::string> partTexts_{std::string()};
  std::string simpleText_;
  std::string sentSimple_;
  bool simplePanel_ = false;
  bool sizeGrip_ = true;
  bool useSystemFont_ = true;
  QSizeGrip* grip_ = nullptr;
  QPainter* canvas_ = nullptr;
  QWidget* watchedWindow_ = nullptr;
};

}  // namespace korvane::components
