#pragma once
#include <array>
#include <memory>

#include "components/core/editor_settings.h"
#include "components/core/popup_geometry.h"
#include "components/editors/popup_control.h"
#include "foundation/workgroups/workgroup_mask.h"

class QListView;

namespace korvane::components {

class CornerSizing;

class TWBWorkgroupEditor;
class WorkgroupLevelModel;

/// The workgroup editor's lists: one per level of the mask side by side, each
/// under a header that names the level and chooses names, numbers or codes.
class KORVANE_API TPopupWorkgroupList : public TPopupControl {
 public:
  explicit TPopupWorkgroupList(TWBCustomComboEditor* owner);
  ~TPopupWorkgroupList() override;

  QSize GetSize() override;
  int GetDefaultAlignment() override { return 0x301; }
  int HitTest(const QPoint& point) override;
  bool Initialize(const QString& text, char chActivate) override;
  void OnCloseDropDown(bool cancelled) override;
  void PaintWindow(QPainter& painter) override;
  bool KeyDown(QKeyEvent* event) override;
  bool KeyChar(QChar, Qt::KeyboardModifiers) override { return true; }
  bool KeyUp(QKeyEvent*) override { return true; }
  void MousePress(QMouseEvent* event) override;
  void MouseMove(QMouseEvent* event) override;
  void MouseRelease(QMouseEvent* event) override;
  void Wheel(QWheelEvent* event) override;
  void Resized() override;

  int LevelCount() const { return order_.Count; }
  QListView* GetOrderList(int position) const;
  int ActiveList() const { return active_; }
  void SetActiveList(int step);
  TWBWorkgroupListType DisplayType(int position) const { return display_[static_cast<std::size_t>(position)]; }
  void SetDisplayType(int position, TWBWorkgroupListType type);
  /// The window less its sizing frame.
  QRect ClientRect() const;
  /// The sizing corner: the frame beside and the frame below (above, when the
  /// popup lies above its editor) the client area at its right; `inset`
  /// leaves that much of the window's outer edge out.
  std::array<QRect, 2> SizingCorner(int inset) const;
  /// The header and list rectangles of each position.
  QRect HeaderRect(int position) const;
  QRect ListRect(int position) const;
  /// The identifiers chosen; true when every list has a choice.
  bool GetSelectedWorkgroup(TLARGEWORKGROUP& chosen) const;
  void SelectWorkgroup(const TWORKGROUPDESCRIPTOR& descriptor);
  void UpdateWorkgroupDisplay();
  /// The identifier shown at a row of a position's list (0 for the Home entry).
  std::uint32_t IdAt(int position, int row) const;
  /// Opens the names / numbers / codes choice over a position's header.
  void TrackDisplayType(int position);

 private:
  friend class WorkgroupLevelModel;
  TWBWorkgroupEditor* Editor() const;
  void PaintFrame(QPainter& painter);
  bool HasHome() const;
  void Load(int position);
  void Sort(int position);
  QString ItemText(int position, int row) const;
  int FindItem(int position, std::uint32_t id) const;

  TWORKGROUPORDER order_;
  std::array<CIDArray, MaxWorkgroupCodes> ids_;
  std::array<TWBWorkgroupListType, MaxWorkgroupCodes> display_{};
  std::array<std::unique_ptr<WorkgroupLevelModel>, MaxWorkgroupCodes> models_;
  std::array<QListView*, MaxWorkgroupCodes> lists_{};
  int active_ = 0;
  int headerHeight_ = 0;
  bool homeEntries_ = false;
  std::unique_ptr<CornerSizing> sizing_;
};

}  // namespace korvane::components
