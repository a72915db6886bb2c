#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/core/popup_geometry.h"
#include "components/core/ui_ground.h"
#include "foundation/core/api.h"
#include "foundation/core/exception.h"

// The dialog layout manager without a window: a tree of groups and items that
// places the controls of a property form. Containers are plain objects; a
// parent owns its children and frees them before its own settings. The
// controls and the text measurement come in through two small interfaces, so
// the whole arithmetic runs (and is tested) without a toolkit.

namespace korvane::components {

KORVANE_DECLARE_EXCEPTION(EInvalidOperation, Exception);

struct LSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const LSize&, const LSize&) = default;
};

/// No colour: a transparent container.
inline constexpr TColor clNone = 0x1FFFFFFF;

/// The "as large as you would grow" probe a group offers its children.
inline constexpr int LayoutLargest = 2147483647;

enum TWBLayoutDirection : std::uint8_t { wbldVertical, wbldHorizontal };
enum TWBLayoutHorizontalAlignment : std::uint8_t { wblhaLeft, wblhaRight, wblhaCenter };
enum TWBLayoutVerticalAlignment : std::uint8_t { wblvaTop, wblvaBottom, wblvaCenter };
enum TWBLayoutCaptionLayout : std::uint8_t { wblclLeft, wblclTop, wblclRight, wblclBottom };
enum TWBLayoutStyle : std::uint8_t { wblsStandard, wblsTight, wblsOffice, wblsPanel, wblsSmooth, wblsMoney, wblsCustom };
enum TWBLayoutStretch : std::uint8_t { wblsAutomatic, wblsHorizontal, wblsVertical, wblsBoth, wblsNone };
enum TWBLayoutGrow : std::uint8_t { wblgBoth, wblgHorizontal, wblgVertical, wblgNone };
enum TWBLayoutCaptionContainer : std::uint8_t { wbccAutomatic, wbccTrue, wbccFalse };

/// Position of a container among its visible siblings (a set).
using TWBLayoutContainerPositions = unsigned;
enum : unsigned { wblipFirst = 1, wblipLast = 2, wblipOfTwo = 4, wblipPreviousHidden = 8, wblipNextHidden = 16 };
/// Flags of one layout call (a set).
using TWBLayoutFlags = unsigned;
enum : unsigned { wblfPosition = 1, wblfLayoutHorizontal = 2, wblfLayoutVertical = 4, wblfStretch = 8 };
/// Container state (a set).
using TWBLayoutContainerStates = unsigned;
enum : unsigned {
  wblcsReadingState = 1,
  wblcsAlignmentNeeded = 2,
  wblcsSetCaption = 4,
  wblcsEnabling = 8,
  wblcsShowing = 16
};

/// Effective size limits of an item's control.
struct TWBLayoutSizeConstraints {
  int MinHeight = 0;
  int MinWidth = 0;
  int MaxHeight = 0;
  int MaxWidth = 0;
};

/// Text measurement in the area's font (a toolkit canvas in the widgets, fixed extents in tests).
class KORVANE_API ILayoutCanvas {
 public:
  enum Format : unsigned { WordBreak = 1, NoPrefix = 2, ExpandTabs = 4 };
  virtual ~ILayoutCanvas();
  /// One line, "&" counted as a character.
  virtual LSize TextExtent(const std::string& text) = 0;
  /// The rectangle the text needs when drawn into (0, 0, width, height) with `format`.
  virtual LSize MeasureText(const std::string& text, int width, int height, unsigned format) = 0;
  virtual int AverageCharWidth() = 0;
};

/// What a label control tells its item for measuring.
struct LayoutLabelFacts {
  std::string Text;
  bool WordWrap = false;
  bool ShowAccelChar = true;
};

/// A control as the layout sees it; a toolkit adapter implements it, tests use fakes.
class KORVANE_API ILayoutControl {
 public:
  virtual ~ILayoutControl();
  virtual Rect BoundsRect() const = 0;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool FixedWidth() const { return false; }
  virtual bool FixedHeight() const { return false; }
  /// The control's own size limits (0 = none).
  virtual TWBLayoutSizeConstraints OwnConstraints() const { return {}; }
  virtual bool IsWindowed() const { return true; }
  virtual bool TabStop() const { return true; }
  virtual bool CanFocus() const { return Visible() && Enabled(); }
  /// Paints its whole rectangle (the item need not fill behind it).
  virtual bool Opaque() const { return true; }
  virtual std::string Name() const = 0;
  /// The controls inside this one in their tab order.
  virtual void AppendTabOrder(std::vector<ILayoutControl*>& /*list*/) {}
  /// Non-null for a label.
  virtual const LayoutLabelFacts* Label() const { return nullptr; }
  /// Canvas in the control's own font; null means the area's.
  virtual ILayoutCanvas* OwnCanvas() { return nullptr; }
};

class TWBLayoutContainer;
class TWBLayoutGroup;
class TWBLayoutCustomItem;
class TWBLayoutAreaBase;
class TWBLayoutPainterBase;

/// The component every layout object is: a name and a loading flag.
class KORVANE_API LayoutComponent {
 public:
  virtual ~LayoutComponent();
  const std::string& Name() const { return name_; }
  virtual void SetName(const std::string& name) { name_ = name; }
  bool Loading() const { return loading_; }
  void SetLoading(bool loading) { loading_ = loading; }

 private:
  std::string name_;
  bool loading_ = false;
};

class KORVANE_API TWBLayoutSettingsObject {
 public:
  explicit TWBLayoutSettingsObject(LayoutComponent* owner) : owner_(owner) {}
  virtual ~TWBLayoutSettingsObject();
  TWBLayoutSettingsObject(const TWBLayoutSettingsObject&) = delete;
  TWBLayoutSettingsObject& operator=(const TWBLayoutSettingsObject&) = delete;
  LayoutComponent* Owner() const { return owner_; }
  std::function<void(TWBLayoutSettingsObject&)> OnChange;
  virtual void Changed();

 private:
  LayoutComponent* owner_;
};

class KORVANE_API TWBLayoutOffsets : public TWBLayoutSettingsObject {
 public:
  using TWBLayoutSettingsObject::TWBLayoutSettingsObject;
  enum Index { iLeft, iTop, iRight, iBottom };
  int Left() const { return values_[0]; }
  int Top() const { return values_[1]; }
  int Right() const { return values_[2]; }
  int Bottom() const { return values_[3]; }
  /// Stores (clamped to 0..32678) and notifies, also when unchanged.
  void SetOffset(int index, int value);
  void SetLeft(int v) { SetOffset(iLeft, v); }
  void SetTop(int v) { SetOffset(iTop, v); }
  void SetRight(int v) { SetOffset(iRight, v); }
  void SetBottom(int v) { SetOffset(iBottom, v); }
  void Assign(const TWBLayoutOffsets& source);
  bool IsDefault() const { return values_[0] == 0 && values_[1] == 0 && values_[2] == 0 && values_[3] == 0; }

 private:
  int values_[4] = {0, 0, 0, 0};
};

class KORVANE_API TWBLayoutCaptionOptions : public TWBLayoutSettingsObject {
 public:
  explicit TWBLayoutCaptionOptions(LayoutComponent* owner);
  TWBLayoutHorizontalAlignment AlignHorz() const { return alignHorz_; }
  TWBLayoutVerticalAlignment AlignVert() const { return alignVert_; }
  TWBLayoutCaptionLayout Layout() const { return layout_; }
  TWBLayoutOffsets& Offsets() { return offsets_; }
  const TWBLayoutOffsets& Offsets() const { return offsets_; }
  void SetAlignHorz(TWBLayoutHorizontalAlignment v);
  void SetAlignVert(TWBLayoutVerticalAlignment v);
  void SetLayout(TWBLayoutCaptionLayout v);
  void SetCaptionLayout(int v) { SetLayout(static_cast<TWBLayoutCaptionLayout>(v & 3)); }
  void Assign(const TWBLayoutCaptionOptions& source);

 private:
  TWBLayoutHorizontalAlignment alignHorz_ = wblhaLeft;
  TWBLayoutVerticalAlignment alignVert_ = wblvaCenter;
  TWBLayoutCaptionLayout layout_ = wblclLeft;
  TWBLayoutOffsets offsets_;
};

class KORVANE_API TWBLayoutConstraints : public TWBLayoutSettingsObject {
 public:
  using TWBLayoutSettingsObject::TWBLayoutSettingsObject;
  enum Index { iMaxHeight, iMaxWidth, iMinHeight, iMinWidth };
  int MaxHeight() const { return values_[iMaxHeight]; }
  int MaxWidth() const { return values_[iMaxWidth]; }
  int MinHeight() const { return values_[iMinHeight]; }
  int MinWidth() const { return values_[iMinWidth]; }
  /// A maximum below its minimum lowers the minimum; a minimum above a
  /// non-zero maximum raises the maximum. Nothing on an unchanged value.
  void SetConstraint(int index, int value);
  void SetMaxHeight(int v) { SetConstraint(iMaxHeight, v); }
  void SetMaxWidth(int v) { SetConstraint(iMaxWidth, v); }
  void SetMinHeight(int v) { SetConstraint(iMinHeight, v); }
  void SetMinWidth(int v) { SetConstraint(iMinWidth, v); }
  void Assign(const TWBLayoutConstraints& source);

 private:
  int values_[4] = {0, 0, 0, 0};
};

class KORVANE_API TWBLayoutControlConstraints : public TWBLayoutConstraints {
 public:
  using TWBLayoutConstraints::TWBLayoutConstraints;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  void Assign(const TWBLayoutControlConstraints& source);
  using TWBLayoutConstraints::Assign;

 private:
  bool enabled_ = false;
};

class KORVANE_API TWBLayoutStyleSettings : public TWBLayoutSettingsObject {
 public:
  using TWBLayoutSettingsObject::TWBLayoutSettingsObject;
  ~TWBLayoutStyleSettings() override;
  TWBLayoutStyle Style() const { return style_; }
  void SetStyle(TWBLayoutStyle v);
  TWBLayoutPainterBase* Painter() const { return painter_; }
  /// A painter makes the style custom; none makes it standard.
  void SetPainter(TWBLayoutPainterBase* painter);
  void Assign(const TWBLayoutStyleSettings& source);
  /// The painter is going away.
  void PainterRemoved(TWBLayoutPainterBase* painter);

  void GetGroupBorders(TWBLayoutGroup& group, Rect& borders) const;
  void GetContainerSpacing(TWBLayoutGroup& group, TWBLayoutContainer& child, TWBLayoutContainerPositions position,
                           Rect& spacing) const;
  void GetItemBorders(TWBLayoutCustomItem& item, TWBLayoutContainerPositions position, Rect& borders) const;
  /// The style painting should use: the painter's answer for a custom style.
  TWBLayoutStyle PaintStyleForGroup(TWBLayoutGroup& group, TWBLayoutContainerPositions position) const;
  TWBLayoutStyle PaintStyleForItem(TWBLayoutCustomItem& item, TWBLayoutContainerPositions position) const;

  void FontChanged(TWBLayoutContainer* container);
  void CaptionChanged(TWBLayoutContainer* container);

 private:
  void ResetCaptions(TWBLayoutContainer* container);
  TWBLayoutStyle style_ = wblsStandard;
  TWBLayoutPainterBase* painter_ = nullptr;
};

/// The style hook: answers metrics through its events or its own built-in look.
class KORVANE_API TWBLayoutPainterBase : public LayoutComponent {
 public:
  TWBLayoutPainterBase();
  ~TWBLayoutPainterBase() override;
  TWBLayoutStyle Style() const { return style_; }
  void SetStyle(TWBLayoutStyle v);
  using GroupBordersEvent = std::function<void(TWBLayoutPainterBase*, TWBLayoutAreaBase*, TWBLayoutGroup*, Rect&)>;
  using ContainerSpacingEvent = std::function<void(TWBLayoutPainterBase*, TWBLayoutAreaBase*, TWBLayoutGroup*,
                                                   TWBLayoutContainer*, TWBLayoutContainerPositions, Rect&)>;
  using ItemBordersEvent = std::function<void(TWBLayoutPainterBase*, TWBLayoutAreaBase*, TWBLayoutCustomItem*,
                                              TWBLayoutContainerPositions, Rect&)>;
  void SetGetGroupBorders(GroupBordersEvent e);
  void SetGetContainerSpacing(ContainerSpacingEvent e);
  void SetGetItemBorders(ItemBordersEvent e);

  int AddClient(TWBLayoutStyleSettings* settings);
  void RemoveClient(TWBLayoutStyleSettings* settings);
  int ClientCount() const { return static_cast<int>(clients_.size()); }
  /// Tells every client (last first) to re-align and repaint.
  void Changed();

  TWBLayoutStyle FireGetGroupBorders(TWBLayoutGroup& group, Rect& r);
  TWBLayoutStyle FireGetContainerSpacing(TWBLayoutGroup& group, TWBLayoutContainer& child,
                                         TWBLayoutContainerPositions position, Rect& r);
  TWBLayoutStyle FireGetItemBorders(TWBLayoutCustomItem& item, TWBLayoutContainerPositions position, Rect& r);
  /// The look painting takes: custom when the paint event is set, else Style.
  virtual TWBLayoutStyle PaintGroupStyle() const { return style_; }
  virtual TWBLayoutStyle PaintItemStyle() const { return style_; }

 private:
  std::vector<TWBLayoutStyleSettings*> clients_;
  TWBLayoutStyle style_ = wblsStandard;
  GroupBordersEvent onGetGroupBorders_;
  ContainerSpacingEvent onGetContainerSpacing_;
  ItemBordersEvent onGetItemBorders_;
};

/// Where a container dropped at a point would go.
struct TWBLayoutInsertPoint {
  TWBLayoutGroup* Group = nullptr;
  int Index = -1;
};

class KORVANE_API TWBLayoutContainer : public LayoutComponent {
 public:
  TWBLayoutContainer();
  ~TWBLayoutContainer() override;
  TWBLayoutContainer(const TWBLayoutContainer&) = delete;
  TWBLayoutContainer& operator=(const TWBLayoutContainer&) = delete;

  // Tree. A container under a parent is owned by it; a detached one by its holder.
  TWBLayoutAreaBase* Area() const { return area_; }
  LayoutComponent* Parent() const { return parent_; }
  TWBLayoutContainer* ParentContainer() const;
  /// Moves the container under `value` (a container, an area, or null to detach).
  void SetParent(LayoutComponent* value);
  void InsertContainer(TWBLayoutContainer* child);
  void RemoveContainer(TWBLayoutContainer* child);
  int GetContainerCount() const { return children_ ? static_cast<int>(children_->size()) : 0; }
  TWBLayoutContainer* GetContainer(int index) const;
  bool HasChildList() const { return children_ != nullptr; }
  int GetPosition() const;
  void SetPosition(int index);
  void DestroyChildren();

  // Geometry, in the area's client coordinates.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect GetBoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  void SetBounds(int left, int top, int width, int height);
  void SetBoundsRect(const Rect& r) { SetBounds(r.left, r.top, r.Width(), r.Height()); }
  void InvalidateContainer(bool visible, bool opaque);
  void Invalidate();
  void RequestAlign();
  void EnableAlign();
  void DisableAlign();

  // Properties.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  void SetName(const std::string& name) override;
  TWBLayoutCaptionOptions& CaptionOptions() { return captionOptions_; }
  void SetCaptionOptions(const TWBLayoutCaptionOptions& v);
  TWBLayoutStyleSettings& Style() { return style_; }
  void SetStyle(const TWBLayoutStyleSettings& v);
  TWBLayoutOffsets& Offsets() { return offsets_; }
  void SetOffsets(const TWBLayoutOffsets& v) { offsets_.Assign(v); }
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool ParentCaption() const { return parentCaption_; }
  void SetParentCaption(bool v);
  bool ParentStyle() const { return parentStyle_; }
  void SetParentStyle(bool v);
  bool ShowCaption() const { return showCaption_; }
  void SetShowCaption(bool v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  TWBLayoutStretch Stretch() const { return stretch_; }
  void SetStretch(TWBLayoutStretch v);
  TWBLayoutHorizontalAlignment AlignHorz() const { return alignHorz_; }
  void SetHorizontalAlign(TWBLayoutHorizontalAlignment v);
  TWBLayoutVerticalAlignment AlignVert() const { return alignVert_; }
  void SetVerticalAlign(TWBLayoutVerticalAlignment v);
  TWBLayoutGrow GrowParent() const { return grow_; }
  void SetGrow(TWBLayoutGrow v);
  TWBLayoutContainerStates State() const { return state_; }
  /// Takes part in layout and painting.
  bool Participates() const { return visible_; }
  /// The caption is drawn: shown and not empty.
  bool CaptionShown() const { return showCaption_ && !caption_.empty(); }

  // Notifications between containers (one virtual per message).
  virtual void ParentCaptionOptionsChanged(const TWBLayoutCaptionOptions* from);
  virtual void CaptionOptionsChanged();
  virtual void StyleChanged();
  virtual void ParentStyleChanged(const TWBLayoutStyleSettings* from);
  virtual void OffsetsChanged();
  virtual void ParentVisibleChanged(bool parentVisible);
  virtual void ParentEnabledChanged(bool parentEnabled);
  virtual void LayoutPass(bool begin);
  virtual void ContainerListChange(TWBLayoutContainer* child, bool inserting);
  virtual void ContainerListChanged(TWBLayoutContainer* child, bool inserted);
  virtual void ParentSpacingChanged(const TWBLayoutOffsets* from);
  virtual void SpacingChanged();
  /// An accelerator key; true when taken.
  virtual bool DialogChar(char32_t key);
  virtual void ParentFontChanged();
  virtual void ParentColorChanged(bool useColor, TColor color);
  virtual void VisibleChanged();
  virtual void EnabledChanged();
  virtual void ColorChanged();
  virtual void TextChanged();

  // The layout.
  virtual void GetTabOrderList(std::vector<ILayoutControl*>& list) = 0;
  virtual TWBLayoutInsertPoint FindContainerPoint(int x, int y) = 0;
  virtual LSize LayoutCaptionSize(ILayoutCanvas& canvas) = 0;
  virtual LSize Layout(const Rect& r, TWBLayoutFlags flags, TWBLayoutContainerPositions position) = 0;

  // Focus.
  ILayoutControl* FindNextControl(ILayoutControl* current, bool goForward, bool checkTabStop, bool checkParent);
  /// The first focusable control below, or null (the widget layer focuses it).
  ILayoutControl* SelectFirst();
  /// Broadcast: each child in order until one takes the key.
  bool BroadcastDialogChar(char32_t key);

 protected:
  void Insert(TWBLayoutContainer* child);
  void Remove(TWBLayoutContainer* child);
  void SetAreaTree(TWBLayoutAreaBase* area);
  void NotifyInserted(TWBLayoutContainer* child);
  /// The first four parent-driven copies, then font; used on insertion.
  void PushParentSettings(TWBLayoutContainer* child);
  template <typename Settings, typename Holder>
  void CopyFromParent(bool& parentFlag, Settings& own, const Settings* from, Settings& (Holder::*ofParent)(),
                      Settings& (TWBLayoutAreaBase::*ofArea)());
  TWBLayoutContainerStates state_ = 0;

 private:
  friend class TWBLayoutAreaBase;
  TWBLayoutAreaBase* area_ = nullptr;
  LayoutComponent* parent_ = nullptr;
  std::unique_ptr<std::vector<TWBLayoutContainer*>> children_;
  std::string caption_;
  TWBLayoutCaptionOptions captionOptions_;
  TWBLayoutStyleSettings style_;
  TWBLayoutOffsets offsets_;
  bool visible_ = true;
  bool parentCaption_ = true;
  bool parentStyle_ = true;
  bool showCaption_ = true;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TColor color_ = clBtnFace;
  bool parentColor_ = true;
  TWBLayoutStretch stretch_ = wblsAutomatic;
  bool enabled_ = true;
  TWBLayoutHorizontalAlignment alignHorz_ = wblhaLeft;
  TWBLayoutVerticalAlignment alignVert_ = wblvaTop;
  TWBLayoutGrow grow_ = wblgBoth;
};

/// One entry of a group's visible-children list.
struct TWBLayoutVisibleEntry {
  TWBLayoutContainer* Container = nullptr;
  int Width = 0, Height = 0;
  int MaxWidth = 0, MaxHeight = 0;
  Rect Spacing;
  TWBLayoutContainerPositions Position = 0;
};

class KORVANE_API TWBLayoutGroup : public TWBLayoutContainer {
 public:
  TWBLayoutGroup();
  ~TWBLayoutGroup() override;

  TWBLayoutDirection LayoutDirection() const { return direction_; }
  void SetLayoutDirection(TWBLayoutDirection v);
  bool ShowBorder() const { return showBorder_; }
  void SetShowBorder(bool v);
  TWBLayoutOffsets& Spacing() { return spacing_; }
  void SetSpacing(const TWBLayoutOffsets& v) { spacing_.Assign(v); }
  bool ParentSpacing() const { return parentSpacing_; }
  void SetParentSpacing(bool v);
  TWBLayoutHorizontalAlignment JustifyHorz() const { return justifyHorz_; }
  void SetHorizontalJustify(TWBLayoutHorizontalAlignment v);
  TWBLayoutVerticalAlignment JustifyVert() const { return justifyVert_; }
  void SetVerticalJustify(TWBLayoutVerticalAlignment v);
  TWBLayoutConstraints& Constraints() { return constraints_; }
  void SetConstraints(const TWBLayoutConstraints& v) { constraints_.Assign(v); }
  TWBLayoutCaptionContainer CaptionContainer() const { return captionContainer_; }
  void SetCaptionContainer(TWBLayoutCaptionContainer v);
  /// The older flag of form files: true makes this group a caption container.
  void SetContainsCaptions(bool v);
  /// Aligns the captions of the items below it.
  bool IsCaptionContainer() const {
    return captionContainer_ == wbccTrue || (captionContainer_ == wbccAutomatic && showBorder_);
  }
  bool IsRoot() const;

  // Visible children, cached while locked.
  const std::vector<TWBLayoutVisibleEntry>& GetVisibleContainers();
  void ReleaseVisibleContainers();
  int VisibleLockCount() const { return visibleLocks_; }

  // Captions.
  LSize GetCaptionSize(TWBLayoutCustomItem& item, TWBLayoutContainerPositions position);
  void ResetCaptionSizes() { captionSize_ = {-1, -1}; }
  LSize CachedCaptionSize() const { return captionSize_; }

  virtual LSize VerticalLayout(const Rect& r, TWBLayoutFlags flags, TWBLayoutContainerPositions position);
  virtual LSize HorizontalLayout(const Rect& r, TWBLayoutFlags flags, TWBLayoutContainerPositions position);

  void GetTabOrderList(std::vector<ILayoutControl*>& list) override;
  TWBLayoutInsertPoint FindContainerPoint(int x, int y) override;
  LSize LayoutCaptionSize(ILayoutCanvas& canvas) override;
  LSize Layout(const Rect& r, TWBLayoutFlags flags, TWBLayoutContainerPositions position) override;

  void ParentVisibleChanged(bool parentVisible) override;
  void ParentEnabledChanged(bool parentEnabled) override;
  void LayoutPass(bool begin) override;
  void ContainerListChange(TWBLayoutContainer* child, bool inserting) override;
  void ParentSpacingChanged(const TWBLayoutOffsets* from) override;
  void SpacingChanged() override;
  bool DialogChar(char32_t key) override;
  void VisibleChanged() override;
  void EnabledChanged() override;
  void TextChanged() override;

 private:
  struct Frame;
  Frame BeginLayout(const Rect& r);
  LSize FinishLayout(const Rect& r, Frame& f, TWBLayoutFlags flags, bool vertical);
  void BuildVisibleList();
  TWBLayoutDirection direction_ = wbldVertical;
  bool showBorder_ = true;
  TWBLayoutOffsets spacing_;
  LSize captionSize_{-1, -1};
  TWBLayoutHorizontalAlignment justifyHorz_ = wblhaLeft;
  TWBLayoutVerticalAlignment justifyVert_ = wblvaTop;
  TWBLayoutConstraints constraints_;
  bool parentSpacing_ = true;
  TWBLayoutCaptionContainer captionContainer_ = wbccAutomatic;
  std::unique_ptr<std::vector<TWBLayoutVisibleEntry>> visibleList_;
  int visibleLocks_ = 0;
};

class KORVANE_API TWBLayoutCustomItem : public TWBLayoutContainer {
 public:
  TWBLayoutCustomItem();
  ~TWBLayoutCustomItem() override;

  ILayoutControl* Control() const { return control_; }
  /// Binds the control (the item does not own it); a control another item of
  /// the same area holds is taken from it, and that item is freed.
  void SetControl(ILayoutControl* control);
  TWBLayoutControlConstraints& Constraints() { return constraints_; }
  void SetConstraints(const TWBLayoutControlConstraints& v) { constraints_.Assign(v); }

  virtual void GetControlConstraints(TWBLayoutSizeConstraints& c);
  virtual LSize AdjustControlSize(LSize size, const TWBLayoutSizeConstraints& c, TWBLayoutFlags flags,
                                  TWBLayoutContainerPositions position);
  /// The control's visibility or enabled state was set by code: the item follows.
  void ControlVisibleChanged(bool nowVisible);
  void ControlEnabledChanged(bool nowEnabled);
  /// The control is being destroyed.
  void ControlDestroyed() { control_ = nullptr; }

  void GetTabOrderList(std::vector<ILayoutControl*>& list) override;
  TWBLayoutInsertPoint FindContainerPoint(int x, int y) override;
  LSize LayoutCaptionSize(ILayoutCanvas& canvas) override;
  LSize Layout(const Rect& r, TWBLayoutFlags flags, TWBLayoutContainerPositions position) override;

  void ParentVisibleChanged(bool parentVisible) override;
  void ParentEnabledChanged(bool parentEnabled) override;
  bool DialogChar(char32_t key) override;
  void VisibleChanged() override;
  void EnabledChanged() override;
  void TextChanged() override;

 private:
  ILayoutControl* control_ = nullptr;
  TWBLayoutControlConstraints constraints_;
};

class KORVANE_API TWBLayoutItem : public TWBLayoutCustomItem {};

class KORVANE_API TWBLayoutButtonItem : public TWBLayoutItem {
 public:
  TWBLayoutButtonItem();
};

class KORVANE_API TWBLayoutCheckBoxItem : public TWBLayoutItem {
 public:
  TWBLayoutCheckBoxItem();
};

class KORVANE_API TWBLayoutRadioButtonItem : public TWBLayoutCheckBoxItem {};

class KORVANE_API TWBLayoutLabelItem : public TWBLayoutItem {
 public:
  LSize AdjustControlSize(LSize size, const TWBLayoutSizeConstraints& c, TWBLayoutFlags flags,
                          TWBLayoutContainerPositions position) override;
};

/// Walks up to the area: false as soon as a container (or the area) is hidden; false without an area.
KORVANE_API bool IsContainerShowing(const TWBLayoutContainer* container);
KORVANE_API bool IsContainerEnabled(const TWBLayoutContainer* container);
/// The first colour up the chain, the area's at the top; clNone without an area.
KORVANE_API TColor GetContainerColor(const TWBLayoutContainer* container);
/// The group that aligns the container's caption (the root when none does).
KORVANE_API TWBLayoutGroup* FindCaptionGroup(TWBLayoutContainer* container, TWBLayoutGroup* skip);
/// The accelerator character of a caption ("&File" gives 'f'), or 0.
KORVANE_API char32_t AcceleratorOf(const std::string& caption);
KORVANE_API bool IsAccelerator(char32_t key, const std::string& caption);

}  // namespace korvane::components
