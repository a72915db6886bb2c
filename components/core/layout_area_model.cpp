#include "components/core/layout_area_model.h"

#include <algorithm>
#include <cctype>

namespace korvane::components {

namespace {
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool TreeHoldsName(TWBLayoutContainer* c, const std::string& name) {
  if (!c) return false;
  if (SameName(c->Name(), name)) return true;
  for (int i = 0; i < c->GetContainerCount(); ++i)
    if (TreeHoldsName(c->GetContainer(i), name)) return true;
  return false;
}

TWBLayoutCustomItem* FindItemOf(TWBLayoutContainer* c, const ILayoutControl* control) {
  if (auto* item = dynamic_cast<TWBLayoutCustomItem*>(c); item && item->Control() == control) return item;
  for (int i = 0; i < c->GetContainerCount(); ++i)
    if (auto* found = FindItemOf(c->GetContainer(i), control)) return found;
  return nullptr;
}

// The root's layout pass lock for a scope (also on exceptions).
class PassLock {
 public:
  explicit PassLock(TWBLayoutGroup& root) : root_(root) { root_.LayoutPass(true); }
  ~PassLock() { root_.LayoutPass(false); }
  PassLock(const PassLock&) = delete;
  PassLock& operator=(const PassLock&) = delete;

 private:
  TWBLayoutGroup& root_;
};
}  // namespace

TWBLayoutAreaBase::TWBLayoutAreaBase() : offsets_(this), style_(this), captionOptions_(this), spacing_(this) {
  offsets_.OnChange = [this](TWBLayoutSettingsObject&) {
    if (root_) root_->OffsetsChanged();
    Realign();
  };
  style_.OnChange = [this](TWBLayoutSettingsObject&) {
    if (root_) root_->ParentStyleChanged(nullptr);
  };
  captionOptions_.OnChange = [this](TWBLayoutSettingsObject&) {
    if (root_) root_->ParentCaptionOptionsChanged(nullptr);
  };
  spacing_.OnChange = [this](TWBLayoutSettingsObject&) {
    if (root_) root_->ParentSpacingChanged(nullptr);
  };
  // No window yet: the first root starts from the defaults, which equal the area's.
  root_ = new TWBLayoutGroup;
  root_->SetShowBorder(false);
  root_->parent_ = this;
  root_->SetAreaTree(this);
}

TWBLayoutAreaBase::~TWBLayoutAreaBase() { DestroyTree(); }

void TWBLayoutAreaBase::DestroyTree() {
  TWBLayoutGroup* root = root_;
  root_ = nullptr;
  if (!root) return;
  // The window is going: the tree frees itself without calling back into it.
  root->SetAreaTree(nullptr);
  root->parent_ = nullptr;
  delete root;
}

bool TWBLayoutAreaBase::NameTaken(const std::string& name) const {
  return SameName(Name(), name) || TreeHoldsName(root_, name);
}

void TWBLayoutAreaBase::Realign() {
  if (aligning_) return;
  if (alignDisabled_ > 0) {
    alignPending_ = true;
    return;
  }
  alignPending_ = false;
  DoRealign();
}

void TWBLayoutAreaBase::DisableAlign() { ++alignDisabled_; }

void TWBLayoutAreaBase::EnableAlign() {
  if (alignDisabled_ > 0) --alignDisabled_;
  if (alignDisabled_ == 0 && alignPending_) Realign();
}

void TWBLayoutAreaBase::SetRootContainer(TWBLayoutContainer* container) {
  auto* group = dynamic_cast<TWBLayoutGroup*>(container);
  if (!group) throw EInvalidOperation("Invalid property value");
  if (group == root_) return;
  if (group->Parent()) group->SetParent(nullptr);
  ClearRootContainer(root_);
  root_ = group;
  group->parent_ = this;
  group->SetAreaTree(this);
  if (group->State() & wblcsReadingState) return;
  group->ParentCaptionOptionsChanged(nullptr);
  group->ParentSpacingChanged(nullptr);
  group->ParentStyleChanged(nullptr);
  group->ParentFontChanged();
  // The area's own state, not "hidden and disabled": a group that already
  // holds items keeps its controls as the area shows them.
  group->ParentVisibleChanged(AreaVisible());
  group->ParentEnabledChanged(AreaEnabled());
  Realign();
}

void TWBLayoutAreaBase::ClearRootContainer(TWBLayoutContainer* container) {
  if (!container || container != root_) return;
  ReleaseRootContainer(container);
  delete container;
}

void TWBLayoutAreaBase::ReleaseRootContainer(TWBLayoutContainer* container) {
  if (!container || container != root_) return;
  root_ = nullptr;
  container->parent_ = nullptr;
  container->SetAreaTree(nullptr);
}

TWBLayoutCustomItem* TWBLayoutAreaBase::FindControlItem(const ILayoutControl* control) const {
  if (!root_ || !control) return nullptr;
  return FindItemOf(root_, control);
}

std::string TWBLayoutAreaBase::GetContainerName(const std::string& base) const {
  for (int i = 1;; ++i) {
    std::string name = base + std::to_string(i);
    if (!NameTaken(name)) return name;
  }
}

TWBLayoutInsertPoint TWBLayoutAreaBase::FindContainerPoint(int x, int y) {
  if (!root_) return {};
  TWBLayoutInsertPoint p = root_->FindContainerPoint(x, y);
  if (p.Group) return p;
  const bool horizontal = root_->LayoutDirection() == wbldHorizontal;
  const int at = horizontal ? x : y;
  const int middle = horizontal ? root_->Left() + root_->Width() / 2 : root_->Top() + root_->Height() / 2;
  return {root_, at < middle ? 0 : root_->GetContainerCount()};
}

void TWBLayoutAreaBase::PositionContainer(TWBLayoutContainer* container, int x, int y) {
  TWBLayoutInsertPoint p = FindContainerPoint(x, y);
  if (!p.Group || p.Group == container) return;
  int index = p.Index;
  if (p.Group == container->ParentContainer()) {
    if (index == container->GetPosition()) return;
    if (index > container->GetPosition()) index = std::max(index - 1, 0);
  } else {
    container->SetParent(p.Group);
  }
  container->SetPosition(index);
}

LSize TWBLayoutAreaBase::GetLayoutSize(LSize size) {
  if (!root_ || !root_->Participates()) return {};
  const int w = std::max(0, size.cx - offsets_.Left() - offsets_.Right());
  const int h = std::max(0, size.cy - offsets_.Top() - offsets_.Bottom());
  PassLock lock(*root_);
  LSize s = root_->Layout(Rect{0, 0, w, h}, wblfLayoutVertical, wblipFirst | wblipLast);
  return {s.cx + offsets_.Left() + offsets_.Right(), s.cy + offsets_.Top() + offsets_.Bottom()};
}

void TWBLayoutAreaBase::GetTabOrderList(std::vector<ILayoutControl*>& list) {
  if (root_) root_->GetTabOrderList(list);
}

LSize TWBLayoutAreaBase::AlignTree(const Rect& client) {
  if (Loading() || aligning_) return {};
  aligning_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{aligning_};
  alignPending_ = false;
  if (!root_ || !root_->Participates()) return {};
  PassLock lock(*root_);
  const Rect r{client.left + offsets_.Left(), client.top + offsets_.Top(), client.right - offsets_.Right(),
               client.bottom - offsets_.Bottom()};
  LSize s = root_->Layout(Rect{r.left, r.top, std::max(r.right, r.left), std::max(r.bottom, r.top)},
                          wblfPosition | wblfLayoutVertical, wblipFirst | wblipLast);
  return {s.cx + offsets_.Left() + offsets_.Right(), s.cy + offsets_.Top() + offsets_.Bottom()};
}

void TWBLayoutAreaBase::AreaEnabledChanged() {
  if (root_) root_->ParentEnabledChanged(AreaEnabled());
}

void TWBLayoutAreaBase::AreaColorChanged() {
  if (root_) root_->ParentColorChanged(false, 0);
}

void TWBLayoutAreaBase::AreaFontChanged() {
  if (!root_) return;
  DisableAlign();
  root_->ParentFontChanged();
  EnableAlign();
}

bool TWBLayoutAreaBase::AreaDialogChar(char32_t key) { return root_ && root_->DialogChar(key); }

}  // namespace korvane::components
