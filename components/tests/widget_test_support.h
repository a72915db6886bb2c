#pragma once
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

// What the widget tests share: a beep counter and pixel sampling.

namespace korvane::components::testing {

void InstallBeepCounter();
int Beeps();
void ResetBeeps();

/// The widget as painted, at device pixel ratio 1.
QImage Grab(QWidget& widget);
/// Lets queued events (deferred deletes, timers due now) run.
void Settle();

}  // namespace korvane::components::testing
