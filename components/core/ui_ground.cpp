#include "components/core/ui_ground.h"

#include <utility>

namespace korvane::components {

PaletteRole RoleOfSystemColor(int index) {
  switch (index) {
    case COLOR_BTNFACE:
    case COLOR_MENU:
    case COLOR_SCROLLBAR:
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER:
      return PaletteRole::Button;
    case COLOR_BTNHIGHLIGHT:
      return PaletteRole::Light;
    case COLOR_3DLIGHT:
      return PaletteRole::Midlight;
    case COLOR_BTNSHADOW:
      return PaletteRole::Dark;
    case COLOR_3DDKSHADOW:
      return PaletteRole::Shadow;
    case COLOR_WINDOW:
      return PaletteRole::Base;
    case COLOR_WINDOWTEXT:
      return PaletteRole::Text;
    case COLOR_BTNTEXT:
    case COLOR_MENUTEXT:
    case COLOR_CAPTIONTEXT:
    case COLOR_INACTIVECAPTIONTEXT:
      return PaletteRole::ButtonText;
    case COLOR_HIGHLIGHT:
    case COLOR_ACTIVECAPTION:
    case COLOR_INACTIVECAPTION:
      return PaletteRole::Highlight;
    case COLOR_HIGHLIGHTTEXT:
      return PaletteRole::HighlightedText;
    case COLOR_WINDOWFRAME:
      return PaletteRole::WindowText;
    case COLOR_GRAYTEXT:
      return PaletteRole::PlaceholderText;
    case COLOR_INFOBK:
      return PaletteRole::ToolTipBase;
    case COLOR_INFOTEXT:
      return PaletteRole::ToolTipText;
    default:
      return PaletteRole::Window;  // desktop, app workspace and the rest
  }
}

namespace {
UiMetrics& Metrics() {
  static UiMetrics metrics;
  return metrics;
}
std::function<void()>& BeepHandler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

const UiMetrics& CurrentUiMetrics() { return Metrics(); }
void SetUiMetrics(const UiMetrics& metrics) { Metrics() = metrics; }

void Beep() {
  if (BeepHandler()) BeepHandler()();
}

std::function<void()> SetBeepHandler(std::function<void()> handler) {
  return std::exchange(BeepHandler(), std::move(handler));
}

}  // namespace korvane::components
