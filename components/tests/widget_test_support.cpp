#include "components/tests/widget_test_support.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPixmap>

#include "components/core/ui_ground.h"

namespace korvane::components::testing {

namespace {
int beeps = 0;
}

void InstallBeepCounter() {
  SetBeepHandler([] { ++beeps; });
}
int Beeps() { return beeps; }
void ResetBeeps() { beeps = 0; }

QImage Grab(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

}  // namespace korvane::components::testing
