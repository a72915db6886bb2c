#include "components/editors/custom_button_editor.h"

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include "components/base/edge_painter.h"

namespace korvane::components {

namespace {

constexpr int GlyphSize = 10;

// The built-in glyph strip in the palette's colours: ink in the button text
// colour on a transparent ground. Made again when the palette changes.
const QImage& GlyphStrip(const QPalette& palette) {
  static QImage strip;
  static QRgb madeFor = 0;
  const QRgb ink = palette.color(QPalette::ButtonText).rgb();
  if (strip.isNull() || madeFor != ink) {
    QImage source(":/WBEDITORS_CUSTOMBUTTONIMAGES");
    strip = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < strip.height(); ++y)
      for (int x = 0; x < strip.width(); ++x)
        if (qAlpha(strip.pixel(x, y)) > 0) strip.setPixel(x, y, (ink & 0x00FFFFFF) | 0xFF000000);
    madeFor = ink;
  }
  return strip;
}

}  // namespace

TWBCustomButtonEditor::TWBCustomButtonEditor(QWidget* parent)
    : TWBCustomComboEditor(parent), userImage_(std::make_unique<QPixmap>()) {}

TWBCustomButtonEditor::~TWBCustomButtonEditor() = default;

void TWBCustomButtonEditor::SetButtonImage(TWBCustomBitmapImage image) {
  if (image_ == image) return;
  image_ = image;
  update();
}

void TWBCustomButtonEditor::SetBitmap(const QPixmap& bitmap) {
  *userImage_ = bitmap;
  update();
}

QPoint TWBCustomButtonEditor::GlyphOrigin() const {
  const QRect button = GetDropButtonRect();
  return button.topLeft() + QPoint(button.width() / 2 - GlyphSize / 2, button.height() / 2 - GlyphSize / 2);
}

void TWBCustomButtonEditor::DrawButtonControl(QPainter& painter, const QRect& rect, TWBDropButtonState state) {
  const QPalette& pal = palette();
  const bool pressed = state == TWBDropButtonState::dbsPressed;
  QRect r = rect;
  painter.fillRect(r, pal.color(QPalette::Button));
  if (GetFlat()) {
    EdgePainter::FillFrameEdges(painter, r, pal.color(QPalette::Dark), 0xFu);
  } else {
    EdgePainter::DrawEdge(painter, r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDOUTER, BF_RECT | BF_ADJUST, pal);
    if (!pressed) EdgePainter::DrawEdge(painter, r, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM, pal);
  }
  const QPoint origin = GlyphOrigin() + (pressed ? QPoint(1, 1) : QPoint());
  QImage glyph;
  if (image_ == TWBCustomBitmapImage::wbcbiUser) {
    if (!userImage_->isNull()) glyph = userImage_->toImage();
  } else {
    glyph = GlyphStrip(pal).copy(static_cast<int>(image_) * GlyphSize, 0, GlyphSize, GlyphSize);
  }
  if (glyph.isNull()) return;
  if (state == TWBDropButtonState::dbsDisabled) {
    // Embossed: the shape in the highlight one pixel down-right, then in the shadow.
    QImage mask = glyph.convertToFormat(QImage::Format_ARGB32);
    auto tinted = [&](const QColor& color) {
      QImage copy = mask;
      for (int y = 0; y < copy.height(); ++y)
        for (int x = 0; x < copy.width(); ++x)
          if (qAlpha(copy.pixel(x, y)) > 0) copy.setPixel(x, y, color.rgb());
      return copy;
    };
    painter.drawImage(origin + QPoint(1, 1), tinted(pal.color(QPalette::Light)));
    painter.drawImage(origin, tinted(pal.color(QPalette::Dark)));
    return;
  }
  painter.drawImage(origin, glyph);
}

void TWBCustomButtonEditor::ActivateDropDown(bool fMouse, char chActivate) {
  if (fMouse) {
    tracking_ = true;
    overButton_ = true;
    DrawDropButton(TWBDropButtonState::dbsPressed);
    grabMouse();
    return;
  }
  DrawDropButton(TWBDropButtonState::dbsPressed);
  DrawDropButton(TWBDropButtonState::dbsNone);
  if (OnButtonClick) OnButtonClick(this, false, chActivate);
}

void TWBCustomButtonEditor::EndPress(bool clicked) {
  tracking_ = false;
  releaseMouse();
  DrawDropButton(TWBDropButtonState::dbsNone);
  if (clicked && OnButtonClick) OnButtonClick(this, true, 0);
}

void TWBCustomButtonEditor::mouseMoveEvent(QMouseEvent* event) {
  if (!tracking_) return TWBCustomComboEditor::mouseMoveEvent(event);
  const bool over = GetDropButtonRect().contains(event->position().toPoint());
  if (over != overButton_) {
    overButton_ = over;
    DrawDropButton(over ? TWBDropButtonState::dbsPressed : TWBDropButtonState::dbsNone);
  }
}

void TWBCustomButtonEditor::mouseReleaseEvent(QMouseEvent* event) {
  if (!tracking_) return TWBCustomComboEditor::mouseReleaseEvent(event);
  EndPress(GetDropButtonRect().contains(event->position().toPoint()));
}

void TWBCustomButtonEditor::keyPressEvent(QKeyEvent* event) {
  if (tracking_) {
    if (event->key() == Qt::Key_Escape) EndPress(false);
    return;
  }
  const int key = event->key();
  if (isReadOnly() && key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta)
    Beep();
  bool activate = false;
  if (key != 0 && OnButtonKey) OnButtonKey(this, key, event->modifiers(), activate);
  if (activate) {
    ActivateDropDown(false, 0);
    return;
  }
  const QString typed = event->text();
  if (!typed.isEmpty() && !isReadOnly() && OnButtonChar) {
    const char c = typed.at(0).toLatin1();
    OnButtonChar(this, c, activate);
    if (activate) {
      ActivateDropDown(false, c);
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace korvane::components
