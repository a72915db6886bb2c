#pragma once
#include <memory>

#include "foundation/core/api.h"

class QApplication;
class QPalette;

// Starting the desktop application the same way everywhere: the test main, the
// gallery and the frame's host program.

namespace korvane::components {

/// Creates the application, then puts the C library's numeric formatting back
/// to "C" (the toolkit sets every category from the environment, and the
/// foundation's number formatting must not write a decimal comma), routes
/// Beep() to the toolkit's beep and takes the system metrics from the style.
/// argc must outlive the application.
KORVANE_API std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv);

/// The fixed classic look of tests and pictures: the Fusion style, a grey
/// button-face palette, DejaVu Sans at a fixed pixel size without
/// antialiasing and hinting, and the classic system metrics with the
/// animation off.
KORVANE_API void ApplyClassicLook();
KORVANE_API QPalette ClassicPalette();

}  // namespace korvane::components
