#pragma once
#include <string>

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>

#include "components/editors/editor_types.h"

namespace korvane::components {

class TWBEditorController;

/// The common base of the value editors: a line edit with the classic or the
/// flat frame, a grey cue while empty and unfocused, canonicalisation on focus
/// loss and on assignment, and a link to a controller.
class KORVANE_API TWBEditor : public QLineEdit {
  Q_OBJECT

 public:
  explicit TWBEditor(QWidget* parent = nullptr);
  ~TWBEditor() override;

  TWBEditorController* GetController() const;
  void SetController(TWBEditorController* controller);

  /// Puts text in without canonicalising.
  void SetText(const QString& text);
  /// Assignment as the Text property does it: OnSetText may canonicalise first.
  void AssignText(const QString& text);
  bool GetEmpty() const { return text().isEmpty(); }

  TWBBooleanType Flat() const { return flat_; }
  void SetFlat(TWBBooleanType value);
  TWBBooleanType Canonicalize() const { return canonicalize_; }
  void SetCanonicalize(TWBBooleanType value) { canonicalize_ = value; }
  bool LoadBlank() const { return loadBlank_; }
  void SetBlank(bool value) { loadBlank_ = value; }
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& value);
  bool GetCanonicalize() const;
  bool GetFlat() const;
  bool PopupFocusLock = false;

  /// The controller's settings, or null without a controller.
  const ControllerSettings* ControllerSettingsOrNull() const;

  virtual void OnEditorEvent(unsigned event, unsigned param, void* data);
  virtual void OnSetText(QString& text);
  virtual void OnCanonicalize() = 0;
  virtual QString OnDisplayFormat(const void* value) = 0;
  virtual QString GetValueAsString() = 0;
  virtual void SetValueAsString(const QString& text) = 0;
  virtual void SetDefaultValue() = 0;

 protected:
  /// Width of the frame on each side, and extra room on the right.
  int FrameWidth() const;
  virtual int RightExtra() const { return 0; }
  /// Re-lays the text area after a frame or button change.
  void UpdateFrame();
  /// Paints the frame (and what subclasses add) over the line edit.
  virtual void PaintFrame(QPainter& painter);

  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void UpdateColors();
  TWBBooleanType flat_ = TWBBooleanType::btDefault;
  TWBBooleanType canonicalize_ = TWBBooleanType::btDefault;
  bool loadBlank_ = true;
  QString caption_;
  int mnemonicId_ = 0;  ///< the shortcut of the caption's accelerator, 0 without
  bool focused_ = false;
  QPointer<TWBEditorController> controller_;
};

/// A plain-text editor whose canonical form a handler may give.
class KORVANE_API TWBEdit : public TWBEditor {
  Q_OBJECT

 public:
  explicit TWBEdit(QWidget* parent = nullptr);
  ~TWBEdit() override;
  TOnCanonicalize OnGetCanonical;
  QString Value() { return GetValueAsString(); }
  void SetValue(const QString& value) { SetValueAsString(value); }

  void OnCanonicalize() override;
  QString OnDisplayFormat(const void* value) override;
  QString GetValueAsString() override;
  void SetValueAsString(const QString& text) override;
  void SetDefaultValue() override {}
};

/// The plain-text editor under a second name.
class KORVANE_API TWBMaskedEdit : public TWBEdit {
  Q_OBJECT

 public:
  using TWBEdit::TWBEdit;
  ~TWBMaskedEdit() override;
};

/// Text between the editors and the foundation (UTF-8).
inline std::string ToStd(const QString& text) { return text.toStdString(); }
inline QString ToQt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace korvane::components
