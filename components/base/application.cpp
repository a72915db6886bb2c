#include "components/base/application.h"

#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>
#include <clocale>

#include "components/core/ui_ground.h"

namespace korvane::components {

namespace {

UiMetrics MetricsFromStyle() {
  UiMetrics m;
  const QStyle* style = QApplication::style();
  m.ScrollBarSize = style->pixelMetric(QStyle::PM_ScrollBarExtent);
  m.EdgeSize = 2;
  m.FrameSize = style->pixelMetric(QStyle::PM_DefaultFrameWidth) * 2;
  m.SmallCaptionHeight = style->pixelMetric(QStyle::PM_TitleBarHeight);
  m.IconSize = style->pixelMetric(QStyle::PM_LargeIconSize);
  m.SmallIconSize = style->pixelMetric(QStyle::PM_SmallIconSize);
  const QStyleHints* hints = QGuiApplication::styleHints();
  m.DragDistance = hints->startDragDistance();
  m.DoubleClickMs = hints->mouseDoubleClickInterval();
  m.WheelLines = hints->wheelScrollLines();
  m.Animation = QApplication::isEffectEnabled(Qt::UI_AnimateCombo);
  return m;
}

}  // namespace

std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv) {
  auto app = std::make_unique<QApplication>(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  SetBeepHandler([] { QApplication::beep(); });
  SetUiMetrics(MetricsFromStyle());
  return app;
}

QPalette ClassicPalette() {
  QPalette p;
  const QColor face(0xC0, 0xC0, 0xC0), shadow(0x80, 0x80, 0x80), light(0xFF, 0xFF, 0xFF), dark(0, 0, 0);
  const QColor window(0xFF, 0xFF, 0xFF), text(0, 0, 0), selection(0, 0, 0x80);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Window, face);
    p.setColor(group, QPalette::Button, face);
    p.setColor(group, QPalette::Light, light);
    p.setColor(group, QPalette::Midlight, face);
    p.setColor(group, QPalette::Mid, shadow);
    p.setColor(group, QPalette::Dark, shadow);
    p.setColor(group, QPalette::Shadow, dark);
    p.setColor(group, QPalette::Base, window);
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::Highlight, selection);
    p.setColor(group, QPalette::HighlightedText, light);
    p.setColor(group, QPalette::PlaceholderText, shadow);
  }
  p.setColor(QPalette::Disabled, QPalette::Text, shadow);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, shadow);
  p.setColor(QPalette::Disabled, QPalette::WindowText, shadow);
  return p;
}

void ApplyClassicLook() {
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setPalette(ClassicPalette());
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
  QApplication::setFont(font);
  QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
  SetUiMetrics(UiMetrics{});
}

}  // namespace korvane::components
