#pragma once
#include <memory>
#include <vector>

#include "components/core/workgroup_host.h"
#include "components/editors/combo_editor.h"

class QIcon;

namespace korvane::components {

/// Edits a workgroup as text laid out by a mask; every fact about the
/// system's workgroups comes from the host through the twelve events.
class KORVANE_API TWBWorkgroupEditor : public TWBCustomComboEditor {
  Q_OBJECT

 public:
  explicit TWBWorkgroupEditor(QWidget* parent = nullptr);
  ~TWBWorkgroupEditor() override;

  bool AllowHome = true;
  bool Sorted = true;
  bool SortCallback = false;
  QString Mask;
  TWBWorkgroupType WorkgroupType = TWBWorkgroupType::wbwtDefault;
  std::shared_ptr<const std::vector<QIcon>> Images;
  /// The editor's own handlers; the controller's answer where these are empty.
  WorkgroupEvents Workgroup;

  /// The events of the editor, then of its controller.
  WorkgroupHost Host() const;
  /// The images of the popups: the editor's, else the controller's.
  std::shared_ptr<const std::vector<QIcon>> GetImages() const;
  std::string GetWorkgroupMask() const;
  TWBWorkgroupType GetWorkgroupType() const;

  /// EConvertException for an empty text or one that does not name a workgroup.
  TWORKGROUP Value();
  /// A value that does not format empties the editor.
  void SetValue(const TWORKGROUP& value);
  TWORKGROUP GetWorkgroupStructure(const QString& text);
  TWORKGROUPDESCRIPTOR GetWorkgroupDescriptor(const TWORKGROUP& value);

  void OnSetText(QString&) override {}
  void OnCanonicalize() override;
  QString OnDisplayFormat(const void* value) override;
  QString GetValueAsString() override;
  void SetValueAsString(const QString& text) override;
  void SetDefaultValue() override {}
  void ActivateDropDown(bool fMouse, char chActivate) override;
};

}  // namespace korvane::components
