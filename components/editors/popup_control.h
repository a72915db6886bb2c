#pragma once
#include <memory>
#include <string>

#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <functional>

#include "components/core/popup_geometry.h"
#include "components/editors/editor_types.h"
#include "foundation/core/api.h"

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QPoint;
class QRect;
class QWheelEvent;
class QWidget;
class QFont;
class QTimer;

namespace korvane::components {

class TWBCustomComboEditor;
class PopupWindow;
class TPopupList;

/// Base of every drop-down: owns one popup window, places it by its editor,
/// and hands the result back to the editor as text. The toolkit closes the
/// window on a press outside it, which is the cancelled path; the end is
/// reported through OnCloseDropDown and the editor's close-up.
class KORVANE_API TPopupControl {
 public:
  explicit TPopupControl(TWBCustomComboEditor* owner);
  virtual ~TPopupControl();
  TPopupControl(const TPopupControl&) = delete;
  TPopupControl& operator=(const TPopupControl&) = delete;

  virtual QSize GetSize() = 0;
  virtual int HitTest(const QPoint& point);
  /// Keeps the text for a cancel; false keeps the popup from opening.
  virtual bool Initialize(const QString& text, char chActivate);
  virtual void OnPreShow() {}
  virtual void OnPostShow() {}
  /// A cancelled close puts the saved text back.
  virtual void OnCloseDropDown(bool cancelled);
  virtual int GetDefaultAlignment() { return 0; }
  virtual void PaintWindow(QPainter& painter) = 0;
  virtual void SetOwnerText(const QString& text);
  virtual bool KeyDown(QKeyEvent* event);
  virtual bool KeyChar(QChar ch, Qt::KeyboardModifiers modifiers);
  virtual bool KeyUp(QKeyEvent* event);
  virtual void MousePress(QMouseEvent* event);
  virtual void MouseMove(QMouseEvent* event);
  virtual void MouseRelease(QMouseEvent* event);
  virtual void Wheel(QWheelEvent* event);
  virtual void Resized() {}

  void PositionControl();
  /// Shows the popup and returns; false when Initialize refused.
  bool Activate(bool fMouse, char chActivate);
  /// Ends the popup: accepted (cancel false) or cancelled.
  void CloseDropDown(bool cancel);
  /// Ends the popup after a failure: cancelled, text back, traced.
  void Fail();
  void Invalidate();

  TWBCustomComboEditor* Owner() const;
  QWidget* Window() const;
  bool DroppedAbove() const { return droppedAbove_; }
  unsigned SlideFlags() const { return slide_; }
  bool IsOpen() const { return open_; }
  QString GetOwnerText() const;
  QFont GetOwnerFont() const;
  const QString& SavedText() const { return savedText_; }
  /// The choice list open over one of the popup's buttons, if any.
  TPopupList* OpenList() const { return choiceList_.get(); }

  /// The owner as the editor class a popup needs; EInvalidPopup with the message otherwise.
  template <typename Editor, typename Owner>
  static Editor* RequireOwner(Owner* owner, const char* message) {
    auto* editor = dynamic_cast<Editor*>(owner);
    if (!editor) throw EInvalidPopup(message, owner);
    return editor;
  }

 protected:
  /// Runs an event handler: a failure closes the popup cancelled.
  /// Opens a choice list over a button (client coordinates); the choice, or
  /// -1, comes back through `chosen`.
  void OpenChoiceList(const QRect& button, int count, int selected, int maxRows, std::function<QString(int)> textOf,
                      std::function<void(int)> chosen);
  void CloseChoiceList();

  template <typename F>
  void Guard(F&& f) {
    try {
      f();
    } catch (...) {
      Fail();
    }
  }

 private:
  friend class PopupWindow;
  void Finish(bool cancelled);
  void TrackOpeningPress(const QPoint& global, bool released);

  QPointer<TWBCustomComboEditor> owner_;
  std::unique_ptr<PopupWindow> window_;
  QString savedText_;
  bool droppedAbove_ = false;
  unsigned slide_ = 0;
  bool open_ = false;
  bool finishing_ = false;
  bool trackingOpeningPress_ = false;
  bool buttonPressedLook_ = false;
  std::unique_ptr<TPopupList> choiceList_;
};

/// The choice list of the calendar's and the clock's buttons: a second popup
/// over a count-only model whose texts the owning popup gives.
class KORVANE_API TPopupList {
 public:
  using TextOf = std::function<QString(int index)>;
  using Chosen = std::function<void(int index)>;
  TPopupList(TPopupControl& owner, TextOf textOf);
  ~TPopupList();
  /// Shows the list over the rectangle (screen coordinates) with the item
  /// selected; the choice (or -1) comes back through `chosen`.
  void GetSelection(int count, int selected, int maxRows, const QRect& rect, Chosen chosen);
  QWidget* ListWindow() const;
  /// The first row shown, and the arrow bands shown (1 up, 2 down).
  int TopIndex() const;
  int ArrowBands() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace korvane::components
