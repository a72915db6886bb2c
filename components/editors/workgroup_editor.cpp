#include "components/editors/workgroup_editor.h"

#include <QtGui/QIcon>

#include "components/editors/editor_controller.h"
#include "components/editors/popup_workgroup_list.h"
#include "components/editors/popup_workgroup_tree.h"

namespace korvane::components {

TWBWorkgroupEditor::TWBWorkgroupEditor(QWidget* parent) : TWBCustomComboEditor(parent) {}
TWBWorkgroupEditor::~TWBWorkgroupEditor() = default;

WorkgroupHost TWBWorkgroupEditor::Host() const {
  const TWBEditorController* controller = GetController();
  return WorkgroupHost(&Workgroup, controller ? &controller->Workgroup : nullptr, AllowHome);
}

std::shared_ptr<const std::vector<QIcon>> TWBWorkgroupEditor::GetImages() const {
  if (Images) return Images;
  const TWBEditorController* controller = GetController();
  return controller ? controller->WorkgroupImages : nullptr;
}

std::string TWBWorkgroupEditor::GetWorkgroupMask() const {
  return ResolveWorkgroupMask(ToStd(Mask), ControllerSettingsOrNull());
}

TWBWorkgroupType TWBWorkgroupEditor::GetWorkgroupType() const {
  return ResolveWorkgroupType(WorkgroupType, ControllerSettingsOrNull());
}

TWORKGROUP TWBWorkgroupEditor::GetWorkgroupStructure(const QString& value) {
  try {
    return components::GetWorkgroupStructure(Host(), ToStd(value), GetWorkgroupMask());
  } catch (const EConvertError& e) {
    throw EConvertException(e.Message(), this);
  }
}

TWORKGROUPDESCRIPTOR TWBWorkgroupEditor::GetWorkgroupDescriptor(const TWORKGROUP& value) {
  try {
    return components::GetWorkgroupDescriptor(Host(), value, GetWorkgroupMask());
  } catch (const EConvertError& e) {
    throw EConvertException(e.Message(), this);
  }
}

TWORKGROUP TWBWorkgroupEditor::Value() { return GetWorkgroupStructure(text()); }

void TWBWorkgroupEditor::SetValue(const TWORKGROUP& value) { SetText(OnDisplayFormat(&value)); }

QString TWBWorkgroupEditor::OnDisplayFormat(const void* value) {
  return ToQt(WorkgroupDisplayText(Host(), *static_cast<const TWORKGROUP*>(value), GetWorkgroupMask()));
}

void TWBWorkgroupEditor::OnCanonicalize() {
  try {
    const TWORKGROUP value = GetWorkgroupStructure(text());
    SetText(OnDisplayFormat(&value));
  } catch (const EConvertException&) {
    // Text that names no workgroup stays as typed.
  }
}

QString TWBWorkgroupEditor::GetValueAsString() {
  if (text().isEmpty()) return {};
  const std::string mask = GetWorkgroupMask();
  TWORKGROUPDESCRIPTOR descriptor;
  int pos = 1;
  if (!ScanWorkgroup(ToStd(text()), mask, pos, descriptor, swAllowWildcards))
    throw EConvertException(InvalidWorkgroupMessage(ToStd(text()), mask), this);
  return ToQt(WorkgroupFormat(descriptor, mask, 0));
}

void TWBWorkgroupEditor::SetValueAsString(const QString& value) { SetValue(GetWorkgroupStructure(value)); }

void TWBWorkgroupEditor::ActivateDropDown(bool fMouse, char chActivate) {
  if (!CanDropDown()) return;
  setFocus();
  if (GetWorkgroupType() == TWBWorkgroupType::wbwtList)
    RunPopup(std::make_unique<TPopupWorkgroupList>(this), fMouse, chActivate);
  else
    RunPopup(std::make_unique<TPopupWorkgroupTree>(this), fMouse, chActivate);
}

}  // namespace korvane::components
