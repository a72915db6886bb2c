#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include "components/core/workgroup_host.h"
#include "components/editors/editor_types.h"

class QIcon;

namespace korvane::components {

/// Broadcast codes of the controller.
inline constexpr unsigned EditorEventDropDown = 1;
inline constexpr unsigned EditorEventFlat = 2;
inline constexpr unsigned EditorEventDestroying = 3;

/// Defaults, shared handlers and shared calculator memory for any number of
/// editors. Holds only guarded links: an editor or a controller may go first.
class KORVANE_API TWBEditorController : public QObject {
  Q_OBJECT

 public:
  explicit TWBEditorController(QObject* parent = nullptr);
  ~TWBEditorController() override;

  void InsertEditor(TWBEditor* editor);
  void RemoveEditor(TWBEditor* editor);
  void BroadcastEvent(unsigned event, unsigned param, void* data);
  int EditorCount() const;

  const ControllerSettings& Settings() const { return settings_; }
  /// Settings without a broadcast (all but DropDown and Flat).
  ControllerSettings& MutableSettings() { return settings_; }
  void SetDropDown(bool value);
  void SetFlat(bool value);
  int GetFloatDecimals() const { return settings_.FloatDecimalsResolved(); }
  int GetCurrencyDecimals() const { return settings_.CurrencyDecimalsResolved(); }
  TWBWorkgroupListType GetWorkgroupDisplayType(int level) const;
  void SetWorkgroupDisplayType(int level, TWBWorkgroupListType value);
  TWBWorkgroupListType GetWGDisplay(TWBWorkgroup index) const;
  void SetWGDisplay(TWBWorkgroup index, TWBWorkgroupListType value);

  // Shared calculator memory.
  double MemoryFloat = 0;
  std::int64_t MemoryCurrency = 0;
  std::int32_t MemoryDuration = 0;
  std::int64_t MemoryInt64 = 0;
  std::int32_t MemoryInteger = 0;

  // Shared handlers, asked as each event's rule says.
  TOnCloseUp OnCloseUp;
  TOnDrawDropButton OnDrawDropButton;
  TNotifyEvent OnDropDown;
  TOnGetDayDrawState OnGetDayDrawState;
  TOnGetNow OnGetNow;
  TOnGetFirstDayOfYear OnGetFirstDayOfYear;
  WorkgroupEvents Workgroup;
  /// Images of the workgroup popups when the editor has none.
  std::shared_ptr<const std::vector<QIcon>> WorkgroupImages;

 private:
  ControllerSettings settings_;
  std::vector<QPointer<TWBEditor>> editors_;
};

}  // namespace korvane::components
