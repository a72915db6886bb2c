// The kiosk's standard three-button main page.
#include "system/config/kiosk_settings_classes.h"

namespace korvane {

void TQelKioskSettings::LoadDefaultButtons() {
  struct Standard {
    std::int32_t operation;
    const char* caption;
    const char* prompt;
  };
  static constexpr Standard kButtons[] = {
      {1, "Punch IN/OUT", "Enter your I.D. to Punch in or out"},
      {2, "Schedules", "Enter your I.D. to review works schedule"},
      {10, "Hours Worked", "Enter your I.D. to review hours worked"}};
  SetScheduleDOW(1);
  SetRecomputeFormula(2);
  SetEmpIDField(0);
  auto buttons = GetKioskButtons();
  if (!buttons) {
    GetQelKioskButtonsObj(buttons, nullptr);
    SetKioskButtons(buttons);
  }
  buttons->SetCount(0);
  for (const Standard& s : kButtons) {
    std::shared_ptr<IQelKioskButton> button;
    buttons->CreateItem(nullptr, button);
    button->SetOperation(s.operation);
    button->SetCaption(s.caption);
    button->SetCaption2(s.caption);
    button->SetDescr(s.prompt);
    std::shared_ptr<IQelKioskButton> added;
    buttons->Add(button, added);
  }
}

}  // namespace korvane
