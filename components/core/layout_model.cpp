#include "components/core/layout_model.h"

#include <algorithm>
#include <cctype>

#include "components/core/layout_area_model.h"

namespace korvane::components {

KORVANE_DEFINE_EXCEPTION(EInvalidOperation);

ILayoutCanvas::~ILayoutCanvas() = default;
ILayoutControl::~ILayoutControl() = default;
LayoutComponent::~LayoutComponent() = default;
TWBLayoutSettingsObject::~TWBLayoutSettingsObject() = default;

namespace {
constexpr const char* kInvalidPropertyValue = "Invalid property value";
constexpr const char* kOwnParent = "A control cannot have itself as its parent";
constexpr int kLargestOffset = 32678;

// Guards a state flag for the length of a scope, also on exceptions.
class StateFlag {
 public:
  StateFlag(TWBLayoutContainerStates& state, unsigned flag) : state_(state), flag_(flag) { state_ |= flag_; }
  ~StateFlag() { state_ &= ~flag_; }
  StateFlag(const StateFlag&) = delete;
  StateFlag& operator=(const StateFlag&) = delete;

 private:
  TWBLayoutContainerStates& state_;
  unsigned flag_;
};

// Alignment held off for a scope.
class AlignHold {
 public:
  explicit AlignHold(TWBLayoutContainer& c) : c_(c) { c_.DisableAlign(); }
  ~AlignHold() { c_.EnableAlign(); }
  AlignHold(const AlignHold&) = delete;
  AlignHold& operator=(const AlignHold&) = delete;

 private:
  TWBLayoutContainer& c_;
};
}  // namespace

// ---- settings objects -------------------------------------------------------

void TWBLayoutSettingsObject::Changed() {
  if (OnChange) OnChange(*this);
}

void TWBLayoutOffsets::SetOffset(int index, int value) {
  values_[index & 3] = std::clamp(value, 0, kLargestOffset);
  Changed();
}

void TWBLayoutOffsets::Assign(const TWBLayoutOffsets& source) {
  std::copy(std::begin(source.values_), std::end(source.values_), std::begin(values_));
  Changed();
}

TWBLayoutCaptionOptions::TWBLayoutCaptionOptions(LayoutComponent* owner)
    : TWBLayoutSettingsObject(owner), offsets_(owner) {
  offsets_.OnChange = [this](TWBLayoutSettingsObject&) { Changed(); };
}

void TWBLayoutCaptionOptions::SetAlignHorz(TWBLayoutHorizontalAlignment v) {
  if (v == alignHorz_) return;
  alignHorz_ = v;
  Changed();
}

void TWBLayoutCaptionOptions::SetAlignVert(TWBLayoutVerticalAlignment v) {
  if (v == alignVert_) return;
  alignVert_ = v;
  Changed();
}

void TWBLayoutCaptionOptions::SetLayout(TWBLayoutCaptionLayout v) {
  if (v == layout_) return;
  layout_ = v;
  Changed();
}

void TWBLayoutCaptionOptions::Assign(const TWBLayoutCaptionOptions& source) {
  alignHorz_ = source.alignHorz_;
  alignVert_ = source.alignVert_;
  layout_ = source.layout_;
  // The owned offsets would notify on their own; one notification for the whole copy.
  auto keep = std::move(offsets_.OnChange);
  offsets_.OnChange = nullptr;
  offsets_.Assign(source.offsets_);
  offsets_.OnChange = std::move(keep);
  Changed();
}

void TWBLayoutConstraints::SetConstraint(int index, int value) {
  index &= 3;
  value = std::max(value, 0);
  if (values_[index] == value) return;
  values_[index] = value;
  switch (index) {
    case iMaxHeight:
      if (value != 0 && value < values_[iMinHeight]) values_[iMinHeight] = value;
      break;
    case iMaxWidth:
      if (value != 0 && value < values_[iMinWidth]) values_[iMinWidth] = value;
      break;
    case iMinHeight:
      if (values_[iMaxHeight] != 0 && value > values_[iMaxHeight]) values_[iMaxHeight] = value;
      break;
    default:
      if (values_[iMaxWidth] != 0 && value > values_[iMaxWidth]) values_[iMaxWidth] = value;
      break;
  }
  Changed();
}

void TWBLayoutConstraints::Assign(const TWBLayoutConstraints& source) {
  std::copy(std::begin(source.values_), std::end(source.values_), std::begin(values_));
  Changed();
}

void TWBLayoutControlConstraints::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed();
}

void TWBLayoutControlConstraints::Assign(const TWBLayoutControlConstraints& source) {
  enabled_ = source.enabled_;
  TWBLayoutConstraints::Assign(source);
}

TWBLayoutStyleSettings::~TWBLayoutStyleSettings() {
  if (painter_) painter_->RemoveClient(this);
}

void TWBLayoutStyleSettings::SetStyle(TWBLayoutStyle v) {
  if (v == style_) return;
  style_ = v;
  Changed();
}

void TWBLayoutStyleSettings::SetPainter(TWBLayoutPainterBase* painter) {
  if (painter == painter_) return;
  if (painter_) painter_->RemoveClient(this);
  painter_ = painter;
  if (painter_) {
    painter_->AddClient(this);
    style_ = wblsCustom;
  } else {
    style_ = wblsStandard;
  }
  Changed();
}

void TWBLayoutStyleSettings::Assign(const TWBLayoutStyleSettings& source) {
  style_ = source.style_;
  painter_ = source.painter_;
  Changed();
}

void TWBLayoutStyleSettings::PainterRemoved(TWBLayoutPainterBase* painter) {
  if (painter != painter_ || painter == nullptr) return;
  painter_ = nullptr;
  style_ = wblsStandard;
  if (auto* container = dynamic_cast<TWBLayoutContainer*>(Owner())) container->RequestAlign();
}

void TWBLayoutStyleSettings::FontChanged(TWBLayoutContainer* container) { ResetCaptions(container); }
void TWBLayoutStyleSettings::CaptionChanged(TWBLayoutContainer* container) { ResetCaptions(container); }

void TWBLayoutStyleSettings::ResetCaptions(TWBLayoutContainer* container) {
  auto* owner = dynamic_cast<TWBLayoutContainer*>(Owner());
  if (!owner) return;
  TWBLayoutGroup* group = FindCaptionGroup(owner, dynamic_cast<TWBLayoutGroup*>(container));
  if (!group) return;
  group->ResetCaptionSizes();
  if (IsContainerShowing(group)) group->RequestAlign();
}

// ---- painter ----------------------------------------------------------------

TWBLayoutPainterBase::TWBLayoutPainterBase() = default;

TWBLayoutPainterBase::~TWBLayoutPainterBase() {
  // Removing the painter returns its clients to the standard look.
  auto clients = clients_;
  clients_.clear();
  for (auto* settings : clients) settings->PainterRemoved(this);
}

void TWBLayoutPainterBase::SetStyle(TWBLayoutStyle v) {
  if (v == style_) return;
  style_ = v;
  Changed();
}

void TWBLayoutPainterBase::SetGetGroupBorders(GroupBordersEvent e) {
  onGetGroupBorders_ = std::move(e);
  Changed();
}
void TWBLayoutPainterBase::SetGetContainerSpacing(ContainerSpacingEvent e) {
  onGetContainerSpacing_ = std::move(e);
  Changed();
}
void TWBLayoutPainterBase::SetGetItemBorders(ItemBordersEvent e) {
  onGetItemBorders_ = std::move(e);
  Changed();
}

int TWBLayoutPainterBase::AddClient(TWBLayoutStyleSettings* settings) {
  auto it = std::find(clients_.begin(), clients_.end(), settings);
  if (it != clients_.end()) return static_cast<int>(it - clients_.begin());
  clients_.push_back(settings);
  return static_cast<int>(clients_.size()) - 1;
}

void TWBLayoutPainterBase::RemoveClient(TWBLayoutStyleSettings* settings) {
  clients_.erase(std::remove(clients_.begin(), clients_.end(), settings), clients_.end());
}

void TWBLayoutPainterBase::Changed() {
  if (Loading()) return;
  for (auto i = clients_.size(); i-- > 0;) clients_[i]->Changed();
}

TWBLayoutStyle TWBLayoutPainterBase::FireGetGroupBorders(TWBLayoutGroup& group, Rect& r) {
  r = {};
  if (!onGetGroupBorders_) return style_;
  onGetGroupBorders_(this, group.Area(), &group, r);
  return wblsCustom;
}

TWBLayoutStyle TWBLayoutPainterBase::FireGetContainerSpacing(TWBLayoutGroup& group, TWBLayoutContainer& child,
                                                             TWBLayoutContainerPositions position, Rect& r) {
  r = {};
  if (!onGetContainerSpacing_) return style_;
  onGetContainerSpacing_(this, group.Area(), &group, &child, position, r);
  return wblsCustom;
}

TWBLayoutStyle TWBLayoutPainterBase::FireGetItemBorders(TWBLayoutCustomItem& item,
                                                        TWBLayoutContainerPositions position, Rect& r) {
  r = {};
  if (!onGetItemBorders_) return style_;
  onGetItemBorders_(this, item.Area(), &item, position, r);
  return wblsCustom;
}

// ---- walking up the tree ----------------------------------------------------

bool IsContainerShowing(const TWBLayoutContainer* container) {
  const LayoutComponent* at = container;
  while (auto* c = dynamic_cast<const TWBLayoutContainer*>(at)) {
    if (!c->Visible()) return false;
    at = c->Parent();
  }
  auto* area = dynamic_cast<const TWBLayoutAreaBase*>(at);
  return area && area->AreaVisible();
}

bool IsContainerEnabled(const TWBLayoutContainer* container) {
  const LayoutComponent* at = container;
  while (auto* c = dynamic_cast<const TWBLayoutContainer*>(at)) {
    if (!c->Enabled()) return false;
    at = c->Parent();
  }
  auto* area = dynamic_cast<const TWBLayoutAreaBase*>(at);
  return area && area->AreaEnabled();
}

TColor GetContainerColor(const TWBLayoutContainer* container) {
  const LayoutComponent* at = container;
  while (auto* c = dynamic_cast<const TWBLayoutContainer*>(at)) {
    if (c->Color() != clNone) return c->Color();
    at = c->Parent();
  }
  auto* area = dynamic_cast<const TWBLayoutAreaBase*>(at);
  return area ? area->AreaColor() : clNone;
}

TWBLayoutGroup* FindCaptionGroup(TWBLayoutContainer* container, TWBLayoutGroup* skip) {
  TWBLayoutGroup* top = nullptr;
  for (TWBLayoutContainer* c = container; c; c = c->ParentContainer()) {
    auto* group = dynamic_cast<TWBLayoutGroup*>(c);
    if (!group) continue;
    top = group;
    if (group != skip && group->IsCaptionContainer()) return group;
  }
  return top;
}

char32_t AcceleratorOf(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char32_t>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

bool IsAccelerator(char32_t key, const std::string& caption) {
  const char32_t accel = AcceleratorOf(caption);
  if (accel == 0) return false;
  const char32_t lowered = key < 128 ? static_cast<char32_t>(std::tolower(static_cast<int>(key))) : key;
  return lowered == accel;
}

// ---- container --------------------------------------------------------------

TWBLayoutContainer::TWBLayoutContainer() : captionOptions_(this), style_(this), offsets_(this) {
  captionOptions_.OnChange = [this](TWBLayoutSettingsObject&) {
    parentCaption_ = false;
    CaptionOptionsChanged();
  };
  style_.OnChange = [this](TWBLayoutSettingsObject&) {
    parentStyle_ = false;
    StyleChanged();
  };
  offsets_.OnChange = [this](TWBLayoutSettingsObject&) { OffsetsChanged(); };
}

TWBLayoutContainer::~TWBLayoutContainer() {
  // Derived destructors have done this already; a bare container does it here.
  DestroyChildren();
  SetParent(nullptr);
}

TWBLayoutContainer* TWBLayoutContainer::ParentContainer() const {
  return dynamic_cast<TWBLayoutContainer*>(parent_);
}

void TWBLayoutContainer::SetParent(LayoutComponent* value) {
  if (value == parent_) return;
  if (value == this) throw EInvalidOperation(kOwnParent);
  if (parent_) {
    if (auto* container = dynamic_cast<TWBLayoutContainer*>(parent_)) {
      container->RemoveContainer(this);
    } else if (auto* area = dynamic_cast<TWBLayoutAreaBase*>(parent_)) {
      area->ReleaseRootContainer(this);
    } else {
      throw EInvalidOperation(kInvalidPropertyValue);
    }
  }
  if (!value) return;
  if (auto* container = dynamic_cast<TWBLayoutContainer*>(value)) {
    container->InsertContainer(this);
  } else if (auto* area = dynamic_cast<TWBLayoutAreaBase*>(value)) {
    area->SetRootContainer(this);
  } else {
    throw EInvalidOperation(kInvalidPropertyValue);
  }
}

void TWBLayoutContainer::SetAreaTree(TWBLayoutAreaBase* area) {
  area_ = area;
  for (int i = 0; i < GetContainerCount(); ++i) (*children_)[i]->SetAreaTree(area);
}

void TWBLayoutContainer::Insert(TWBLayoutContainer* child) {
  if (!children_) children_ = std::make_unique<std::vector<TWBLayoutContainer*>>();
  children_->push_back(child);
  child->parent_ = this;
  child->SetAreaTree(area_);
}

void TWBLayoutContainer::Remove(TWBLayoutContainer* child) {
  if (!children_) return;
  children_->erase(std::remove(children_->begin(), children_->end(), child), children_->end());
  if (children_->empty()) children_.reset();
  child->parent_ = nullptr;
  child->SetAreaTree(nullptr);
}

void TWBLayoutContainer::PushParentSettings(TWBLayoutContainer* child) {
  child->ParentCaptionOptionsChanged(nullptr);
  child->ParentSpacingChanged(nullptr);
  child->ParentStyleChanged(nullptr);
  child->ParentColorChanged(false, 0);
  child->ParentFontChanged();
}

void TWBLayoutContainer::InsertContainer(TWBLayoutContainer* child) {
  ContainerListChange(child, true);
  Insert(child);
  if (!(child->State() & wblcsReadingState)) {
    PushParentSettings(child);
    child->ParentVisibleChanged(Visible());
    child->ParentEnabledChanged(Enabled());
  }
  ContainerListChanged(child, true);
  RequestAlign();
}

void TWBLayoutContainer::RemoveContainer(TWBLayoutContainer* child) {
  ContainerListChanged(child, false);
  child->Invalidate();
  Remove(child);
  ContainerListChange(child, false);
  RequestAlign();
}

TWBLayoutContainer* TWBLayoutContainer::GetContainer(int index) const {
  if (index < 0 || index >= GetContainerCount())
    throw EListIndexError("List index out of bounds (" + std::to_string(index) + ")");
  return (*children_)[index];
}

int TWBLayoutContainer::GetPosition() const {
  auto* parent = ParentContainer();
  if (!parent || !parent->children_) return 0;
  auto& list = *parent->children_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWBLayoutContainer::SetPosition(int index) {
  auto* parent = ParentContainer();
  if (!parent || !parent->children_) return;
  auto& list = *parent->children_;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  const int current = GetPosition();
  if (index == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, this);
  RequestAlign();
}

void TWBLayoutContainer::DestroyChildren() {
  while (GetContainerCount() > 0) {
    TWBLayoutContainer* last = children_->back();
    RemoveContainer(last);
    delete last;
  }
}

void TWBLayoutContainer::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  RequestAlign();
}

void TWBLayoutContainer::InvalidateContainer(bool visible, bool opaque) {
  if (!visible || !area_ || !area_->HasWindow()) return;
  area_->InvalidateRect(GetBoundsRect(), !opaque);
}

void TWBLayoutContainer::Invalidate() { InvalidateContainer(visible_, color_ != clNone); }

void TWBLayoutContainer::RequestAlign() {
  if (area_) area_->Realign();
}
void TWBLayoutContainer::EnableAlign() {
  if (area_) area_->EnableAlign();
}
void TWBLayoutContainer::DisableAlign() {
  if (area_) area_->DisableAlign();
}

void TWBLayoutContainer::SetCaption(const std::string& v) {
  if (v == caption_) return;
  caption_ = v;
  TextChanged();
}

void TWBLayoutContainer::SetName(const std::string& name) {
  const bool follow = (state_ & wblcsSetCaption) && !Loading() && caption_ == Name();
  LayoutComponent::SetName(name);
  if (follow) SetCaption(name);
}

void TWBLayoutContainer::SetCaptionOptions(const TWBLayoutCaptionOptions& v) {
  captionOptions_.Assign(v);
  parentCaption_ = false;
}

void TWBLayoutContainer::SetStyle(const TWBLayoutStyleSettings& v) {
  style_.Assign(v);
  parentStyle_ = false;
}

void TWBLayoutContainer::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  VisibleChanged();
}

void TWBLayoutContainer::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  EnabledChanged();
}

void TWBLayoutContainer::SetParentCaption(bool v) {
  if (v == parentCaption_) return;
  parentCaption_ = v;
  if (parent_) ParentCaptionOptionsChanged(nullptr);
}

void TWBLayoutContainer::SetParentStyle(bool v) {
  if (v == parentStyle_) return;
  parentStyle_ = v;
  if (parent_) ParentStyleChanged(nullptr);
}

void TWBLayoutContainer::SetShowCaption(bool v) {
  if (v == showCaption_) return;
  showCaption_ = v;
  style_.CaptionChanged(this);
  Invalidate();
  RequestAlign();
}

void TWBLayoutContainer::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  parentColor_ = false;
  ColorChanged();
}

void TWBLayoutContainer::SetParentColor(bool v) {
  if (v == parentColor_) return;
  parentColor_ = v;
  if (parent_) ParentColorChanged(false, 0);
}

void TWBLayoutContainer::SetStretch(TWBLayoutStretch v) {
  if (v == stretch_) return;
  stretch_ = v;
  RequestAlign();
}

void TWBLayoutContainer::SetHorizontalAlign(TWBLayoutHorizontalAlignment v) {
  if (v == alignHorz_) return;
  alignHorz_ = v;
  RequestAlign();
}

void TWBLayoutContainer::SetVerticalAlign(TWBLayoutVerticalAlignment v) {
  if (v == alignVert_) return;
  alignVert_ = v;
  RequestAlign();
}

void TWBLayoutContainer::SetGrow(TWBLayoutGrow v) {
  if (v == grow_) return;
  grow_ = v;
  RequestAlign();
}

// ---- notifications ----------------------------------------------------------

// A setting that follows the parent: copied from `from`, or else from the
// parent container or the area; the copy leaves the Parent flag set.
template <typename Settings, typename Holder>
void TWBLayoutContainer::CopyFromParent(bool& parentFlag, Settings& own, const Settings* from,
                                        Settings& (Holder::*ofParent)(), Settings& (TWBLayoutAreaBase::*ofArea)()) {
  if (!parentFlag) return;
  const Settings* source = from;
  if (!source) {
    if (auto* parent = dynamic_cast<Holder*>(parent_)) source = &(parent->*ofParent)();
    else if (auto* area = dynamic_cast<TWBLayoutAreaBase*>(parent_)) source = &(area->*ofArea)();
  }
  if (!source) return;
  own.Assign(*source);
  parentFlag = true;
}

void TWBLayoutContainer::ParentCaptionOptionsChanged(const TWBLayoutCaptionOptions* from) {
  CopyFromParent(parentCaption_, captionOptions_, from, &TWBLayoutContainer::CaptionOptions,
                 &TWBLayoutAreaBase::CaptionOptions);
}

void TWBLayoutContainer::CaptionOptionsChanged() {
  AlignHold hold(*this);
  for (int i = 0; i < GetContainerCount(); ++i) (*children_)[i]->ParentCaptionOptionsChanged(nullptr);
  style_.CaptionChanged(this);
  Invalidate();
  RequestAlign();
}

void TWBLayoutContainer::StyleChanged() {
  AlignHold hold(*this);
  for (int i = 0; i < GetContainerCount(); ++i) (*children_)[i]->ParentStyleChanged(nullptr);
  Invalidate();
  RequestAlign();
}

void TWBLayoutContainer::ParentStyleChanged(const TWBLayoutStyleSettings* from) {
  CopyFromParent(parentStyle_, style_, from, &TWBLayoutContainer::Style, &TWBLayoutAreaBase::Style);
}

void TWBLayoutContainer::OffsetsChanged() { RequestAlign(); }
void TWBLayoutContainer::ParentVisibleChanged(bool) {}
void TWBLayoutContainer::ParentEnabledChanged(bool) {}
void TWBLayoutContainer::LayoutPass(bool) {}

void TWBLayoutContainer::ContainerListChange(TWBLayoutContainer* child, bool inserting) {
  if (auto* parent = ParentContainer()) parent->ContainerListChange(child, inserting);
}

void TWBLayoutContainer::ContainerListChanged(TWBLayoutContainer*, bool) {}
void TWBLayoutContainer::ParentSpacingChanged(const TWBLayoutOffsets*) {}
void TWBLayoutContainer::SpacingChanged() {}

bool TWBLayoutContainer::BroadcastDialogChar(char32_t key) {
  for (int i = 0; i < GetContainerCount(); ++i)
    if ((*children_)[i]->DialogChar(key)) return true;
  return false;
}

bool TWBLayoutContainer::DialogChar(char32_t key) { return BroadcastDialogChar(key); }

void TWBLayoutContainer::ParentFontChanged() {
  style_.FontChanged(this);
  for (int i = 0; i < GetContainerCount(); ++i) (*children_)[i]->ParentFontChanged();
  RequestAlign();
}

void TWBLayoutContainer::ParentColorChanged(bool useColor, TColor color) {
  if (!parentColor_) return;
  if (useColor) {
    SetColor(color);
  } else if (auto* parent = ParentContainer()) {
    SetColor(parent->Color());
  } else if (auto* area = dynamic_cast<TWBLayoutAreaBase*>(parent_)) {
    SetColor(area->AreaColor());
  }
  parentColor_ = true;
}

void TWBLayoutContainer::VisibleChanged() {}
void TWBLayoutContainer::EnabledChanged() {}

void TWBLayoutContainer::ColorChanged() {
  Invalidate();
  for (int i = 0; i < GetContainerCount(); ++i) (*children_)[i]->ParentColorChanged(false, 0);
}

void TWBLayoutContainer::TextChanged() {}

// ---- focus ------------------------------------------------------------------

ILayoutControl* TWBLayoutContainer::FindNextControl(ILayoutControl* current, bool goForward, bool checkTabStop,
                                                    bool /*checkParent: every adopted control is the area's*/) {
  std::vector<ILayoutControl*> list;
  GetTabOrderList(list);
  const int n = static_cast<int>(list.size());
  if (n == 0) return nullptr;
  auto found = std::find(list.begin(), list.end(), current);
  int start = found != list.end() ? static_cast<int>(found - list.begin()) : (goForward ? n - 1 : 0);
  int i = start;
  do {
    i = goForward ? (i + 1) % n : (i + n - 1) % n;
    ILayoutControl* c = list[i];
    if (c->CanFocus() && (!checkTabStop || c->TabStop())) return c;
  } while (i != start);
  return nullptr;
}

ILayoutControl* TWBLayoutContainer::SelectFirst() {
  ILayoutControl* c = FindNextControl(nullptr, true, true, false);
  if (!c) c = FindNextControl(nullptr, true, false, false);
  if (c && area_) area_->FocusControl(c);
  return c;
}

// ---- group ------------------------------------------------------------------

TWBLayoutGroup::TWBLayoutGroup() : spacing_(this), constraints_(this) {
  state_ |= wblcsSetCaption;
  constraints_.OnChange = [this](TWBLayoutSettingsObject&) { RequestAlign(); };
  spacing_.OnChange = [this](TWBLayoutSettingsObject&) {
    parentSpacing_ = false;
    SpacingChanged();
  };
}

TWBLayoutGroup::~TWBLayoutGroup() {
  // Children first, while this group and its settings are whole: their
  // removal re-aligns, and that layout still reaches this group.
  DestroyChildren();
  SetParent(nullptr);
}

bool TWBLayoutGroup::IsRoot() const { return dynamic_cast<TWBLayoutAreaBase*>(Parent()) != nullptr; }

void TWBLayoutGroup::SetLayoutDirection(TWBLayoutDirection v) {
  if (v == direction_) return;
  direction_ = v;
  RequestAlign();
}

void TWBLayoutGroup::SetShowBorder(bool v) {
  if (v == showBorder_) return;
  showBorder_ = v;
  Style().CaptionChanged(this);
  RequestAlign();
}

void TWBLayoutGroup::SetCaptionContainer(TWBLayoutCaptionContainer v) {
  if (v == captionContainer_) return;
  captionContainer_ = v;
  Style().CaptionChanged(this);
  RequestAlign();
}

void TWBLayoutGroup::SetContainsCaptions(bool v) {
  if (v) SetCaptionContainer(wbccTrue);
}

void TWBLayoutGroup::SetParentSpacing(bool v) {
  if (v == parentSpacing_) return;
  parentSpacing_ = v;
  if (Parent()) ParentSpacingChanged(nullptr);
}

void TWBLayoutGroup::SetHorizontalJustify(TWBLayoutHorizontalAlignment v) {
  if (v == justifyHorz_) return;
  justifyHorz_ = v;
  Invalidate();
  RequestAlign();
}

void TWBLayoutGroup::SetVerticalJustify(TWBLayoutVerticalAlignment v) {
  if (v == justifyVert_) return;
  justifyVert_ = v;
  Invalidate();
  RequestAlign();
}

void TWBLayoutGroup::ParentVisibleChanged(bool parentVisible) {
  for (int i = 0; i < GetContainerCount(); ++i) GetContainer(i)->ParentVisibleChanged(parentVisible);
}

void TWBLayoutGroup::ParentEnabledChanged(bool parentEnabled) {
  if (Enabled()) Invalidate();
  for (int i = 0; i < GetContainerCount(); ++i) GetContainer(i)->ParentEnabledChanged(parentEnabled);
}

void TWBLayoutGroup::LayoutPass(bool begin) {
  if (begin) {
    for (auto& entry : GetVisibleContainers()) entry.Container->LayoutPass(true);
  } else {
    if (visibleList_)
      for (auto& entry : *visibleList_) entry.Container->LayoutPass(false);
    ReleaseVisibleContainers();
  }
}

void TWBLayoutGroup::ContainerListChange(TWBLayoutContainer* child, bool inserting) {
  ResetCaptionSizes();
  TWBLayoutContainer::ContainerListChange(child, inserting);
}

void TWBLayoutGroup::ParentSpacingChanged(const TWBLayoutOffsets* from) {
  CopyFromParent(parentSpacing_, spacing_, from, &TWBLayoutGroup::Spacing, &TWBLayoutAreaBase::Spacing);
}

void TWBLayoutGroup::SpacingChanged() {
  AlignHold hold(*this);
  for (int i = 0; i < GetContainerCount(); ++i) GetContainer(i)->ParentSpacingChanged(nullptr);
  Invalidate();
  RequestAlign();
}

bool TWBLayoutGroup::DialogChar(char32_t key) {
  if (showBorder_ && CaptionShown() && IsAccelerator(key, Caption()) && Area() && Area()->CanFocus()) {
    SelectFirst();
    return true;
  }
  return TWBLayoutContainer::DialogChar(key);
}

void TWBLayoutGroup::VisibleChanged() {
  if (Loading()) return;
  AlignHold hold(*this);
  InvalidateContainer(true, Visible() && Color() != clNone);
  for (int i = 0; i < GetContainerCount(); ++i) GetContainer(i)->ParentVisibleChanged(Visible());
  RequestAlign();
}

void TWBLayoutGroup::EnabledChanged() {
  Invalidate();
  for (int i = 0; i < GetContainerCount(); ++i) GetContainer(i)->ParentEnabledChanged(Enabled());
}

void TWBLayoutGroup::TextChanged() {
  if (showBorder_ && ShowCaption() && !Loading()) {
    Invalidate();
    RequestAlign();
  }
}

void TWBLayoutGroup::GetTabOrderList(std::vector<ILayoutControl*>& list) {
  for (int i = 0; i < GetContainerCount(); ++i) GetContainer(i)->GetTabOrderList(list);
}

TWBLayoutInsertPoint TWBLayoutGroup::FindContainerPoint(int x, int y) {
  const Rect b = GetBoundsRect();
  if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return {};
  const bool horizontal = direction_ == wbldHorizontal;
  for (int i = 0; i < GetContainerCount(); ++i) {
    TWBLayoutContainer* child = GetContainer(i);
    if (!child->Participates()) continue;
    if (horizontal ? x < child->Left() : y < child->Top()) return {this, i};
    TWBLayoutInsertPoint found = child->FindContainerPoint(x, y);
    if (found.Group) return found;
  }
  return {this, GetContainerCount()};
}

// ---- item -------------------------------------------------------------------

TWBLayoutCustomItem::TWBLayoutCustomItem() : constraints_(this) {
  constraints_.OnChange = [this](TWBLayoutSettingsObject&) { RequestAlign(); };
}

TWBLayoutCustomItem::~TWBLayoutCustomItem() {
  SetControl(nullptr);
  DestroyChildren();
  SetParent(nullptr);
}

void TWBLayoutCustomItem::SetControl(ILayoutControl* control) {
  if (control == control_) return;
  if (control && Area()) {
    TWBLayoutCustomItem* other = Area()->FindControlItem(control);
    if (other && other != this) {
      other->control_ = nullptr;
      delete other;
    }
  }
  control_ = control;
  RequestAlign();
}

void TWBLayoutCustomItem::GetTabOrderList(std::vector<ILayoutControl*>& list) {
  if (!control_ || !control_->IsWindowed()) return;
  list.push_back(control_);
  control_->AppendTabOrder(list);
}

TWBLayoutInsertPoint TWBLayoutCustomItem::FindContainerPoint(int x, int y) {
  auto* parent = dynamic_cast<TWBLayoutGroup*>(ParentContainer());
  if (!parent) return {};
  const bool horizontal = parent->LayoutDirection() == wbldHorizontal;
  const int at = horizontal ? x : y;
  const int start = horizontal ? Left() : Top();
  const int extent = horizontal ? Width() : Height();
  if (at < start || at > start + extent) return {};
  return {parent, GetPosition() + (at >= start + extent / 2 ? 1 : 0)};
}

void TWBLayoutCustomItem::ParentVisibleChanged(bool parentVisible) {
  if (!control_) return;
  StateFlag guard(state_, wblcsShowing);
  control_->SetVisible(parentVisible ? IsContainerShowing(this) : false);
}

void TWBLayoutCustomItem::ParentEnabledChanged(bool parentEnabled) {
  if (!control_) return;
  StateFlag guard(state_, wblcsEnabling);
  control_->SetEnabled(parentEnabled ? IsContainerEnabled(this) : false);
}

void TWBLayoutCustomItem::ControlVisibleChanged(bool nowVisible) {
  if (!control_ || (state_ & wblcsShowing)) return;
  {
    StateFlag guard(state_, wblcsShowing);
    control_->SetVisible(!nowVisible);
  }
  SetVisible(nowVisible);
}

void TWBLayoutCustomItem::ControlEnabledChanged(bool nowEnabled) {
  if (!control_ || (state_ & wblcsEnabling)) return;
  {
    StateFlag guard(state_, wblcsEnabling);
    control_->SetEnabled(!nowEnabled);
  }
  SetEnabled(nowEnabled);
}

bool TWBLayoutCustomItem::DialogChar(char32_t key) {
  if (control_ && control_->IsWindowed() && CaptionShown() && IsAccelerator(key, Caption()) && Area() &&
      Area()->CanFocus()) {
    SelectFirst();
    return true;
  }
  return TWBLayoutContainer::DialogChar(key);
}

void TWBLayoutCustomItem::VisibleChanged() {
  if (Loading()) return;
  InvalidateContainer(Visible(), true);
  ParentVisibleChanged(Visible());
  RequestAlign();
}

void TWBLayoutCustomItem::EnabledChanged() {
  Invalidate();
  ParentEnabledChanged(Enabled());
}

void TWBLayoutCustomItem::TextChanged() {
  if (Loading() || !ShowCaption()) return;
  Style().CaptionChanged(this);
  Invalidate();
  RequestAlign();
}

TWBLayoutButtonItem::TWBLayoutButtonItem() {
  SetStretch(wblsNone);
  SetShowCaption(false);
}

TWBLayoutCheckBoxItem::TWBLayoutCheckBoxItem() {
  SetStretch(wblsHorizontal);
  SetShowCaption(false);
}

}  // namespace korvane::components
