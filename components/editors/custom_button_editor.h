#pragma once
#include <functional>
#include <memory>

#include "components/editors/combo_editor.h"

class QPixmap;

namespace korvane::components {

/// A free-text editor with a small glyph button; the host decides what a click means.
class KORVANE_API TWBCustomButtonEditor : public TWBCustomComboEditor {
  Q_OBJECT

 public:
  using TWBCBEOnDropDown = std::function<void(TWBEditor* sender, bool fMouse, char chActivate)>;
  using TWBCBEOnIsDropDownKey = std::function<void(TWBEditor* sender, int key, Qt::KeyboardModifiers shift, bool& activate)>;
  using TWBCBEOnIsDropDownChar = std::function<void(TWBEditor* sender, char key, bool& activate)>;

  explicit TWBCustomButtonEditor(QWidget* parent = nullptr);
  ~TWBCustomButtonEditor() override;

  int ButtonShortcut = 0;
  TWBCBEOnDropDown OnButtonClick;
  TWBCBEOnIsDropDownKey OnButtonKey;
  TWBCBEOnIsDropDownChar OnButtonChar;

  TWBCustomBitmapImage ButtonImage() const { return image_; }
  void SetButtonImage(TWBCustomBitmapImage image);
  /// The glyph of wbcbiUser (10 x 10).
  void SetBitmap(const QPixmap& bitmap);
  TWBBooleanType ShowButton() const { return DropDown(); }
  void SetShowButton(TWBBooleanType value) { SetDropDown(value); }
  int GetShortcut() const { return ResolveButtonShortcut(ButtonShortcut, ControllerSettingsOrNull()); }
  /// The glyph's top-left corner in the editor.
  QPoint GlyphOrigin() const;

  /// Clicks the button: with the mouse it follows the press until the release.
  void ActivateDropDown(bool fMouse, char chActivate) override;
  void OnCanonicalize() override {}
  QString OnDisplayFormat(const void*) override { return {}; }
  QString GetValueAsString() override { return text(); }
  void SetValueAsString(const QString& value) override { SetText(value); }
  void SetDefaultValue() override { SetText({}); }

 protected:
  void DrawButtonControl(QPainter& painter, const QRect& rect, TWBDropButtonState state) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void EndPress(bool clicked);
  TWBCustomBitmapImage image_ = TWBCustomBitmapImage::wbcbiEllipsis;
  std::unique_ptr<QPixmap> userImage_;
  bool tracking_ = false;
  bool overButton_ = false;
};

}  // namespace korvane::components
