// The components suite runs without a display: the offscreen platform is
// chosen before the application starts, and the look is fixed so that sampled
// pixels mean the same on every machine.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <cstdlib>

#include "components/base/application.h"
#include "components/tests/widget_test_support.h"

// Under the leak sanitizer: what Qt and fontconfig keep until exit is theirs, not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6Core.so\nleak:libQt6Gui.so\nleak:libQt6Widgets.so\nleak:libfontconfig.so\n"
         "leak:libqoffscreen.so\n";
}

namespace {
// The offscreen platform says at every popup that it cannot raise or grab; nothing else is dropped.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith("This plugin does not support")) return;
  qt_message_output(type, context, message);
}
}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(QuietOffscreen);
  ::testing::InitGoogleTest(&argc, argv);
  auto app = korvane::components::CreateApplication(argc, argv);
  korvane::components::ApplyClassicLook();
  korvane::components::testing::InstallBeepCounter();
  const int result = RUN_ALL_TESTS();
  return result;
}
