#include "components/core/favorites_model.h"

#include <algorithm>

namespace korvane::components {

FavoritesBarHooks::~FavoritesBarHooks() = default;

// ---- item ----

FavoritesBarHooks* TWBFavoritesItem::Bar() const { return group_ ? group_->Bar() : nullptr; }

int TWBFavoritesItem::Index() const { return group_ ? group_->Items().IndexOf(this) : -1; }

void TWBFavoritesItem::Changed() {
  if (FavoritesBarHooks* bar = Bar()) bar->UpdateView(this);
}

void TWBFavoritesItem::SetCaption(const std::string& value) {
  if (value == caption_) return;
  caption_ = value;
  Changed();
}
void TWBFavoritesItem::SetUserCaption(const std::string& value) {
  if (value == userCaption_) return;
  userCaption_ = value;
  Changed();
}
void TWBFavoritesItem::SetImage(int value) {
  if (value == image_) return;
  image_ = value;
  Changed();
}

void TWBFavoritesItem::MoveTo(int index) {
  if (!group_) return;
  TWBFavoritesItems& items = group_->Items();
  const int own = Index();
  int target = std::clamp(index, 0, items.Count());
  if (own < target) --target;
  if (target != own) {
    items.Move(own, target);
    Changed();
  }
}

void TWBFavoritesItem::MoveTo(TWBFavoritesGroup* group, int index) {
  if (!group) return;
  if (group != group_) {
    TWBFavoritesItems& from = group_->Items();
    const int own = Index();
    std::unique_ptr<TWBFavoritesItem> self = std::move(from.items_[static_cast<std::size_t>(own)]);
    from.items_.erase(from.items_.begin() + own);
    if (FavoritesBarHooks* bar = Bar()) bar->UpdateView(nullptr);
    group_ = group;
    group->Items().items_.push_back(std::move(self));
  }
  MoveTo(index);
  Changed();
}

void TWBFavoritesItem::Rename() {
  if (group_) group_->RenameItem(this);
}

void TWBFavoritesItem::Assign(const TWBFavoritesItem& source) {
  if (&source == this) return;
  caption_ = source.caption_;
  image_ = source.image_;
  Tag = source.Tag;
  OnClick = source.OnClick;
  OnHot = source.OnHot;
  OnCold = source.OnCold;
  Changed();
}

// ---- items ----

TWBFavoritesItems::~TWBFavoritesItems() = default;

TWBFavoritesItem* TWBFavoritesItems::Add() { return Insert(Count()); }

TWBFavoritesItem* TWBFavoritesItems::Insert(int index) {
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, std::make_unique<TWBFavoritesItem>(group_));
  TWBFavoritesItem* item = items_[static_cast<std::size_t>(index)].get();
  if (FavoritesBarHooks* bar = item->Bar()) bar->UpdateView(item);
  return item;
}

int TWBFavoritesItems::IndexOf(const TWBFavoritesItem* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

void TWBFavoritesItems::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  TWBFavoritesItem* item = Items(index);
  if (group_ && group_->OnDestroyItem) group_->OnDestroyItem(group_, item);
  if (FavoritesBarHooks* bar = item->Bar()) bar->FireDestroyItem(group_, item);
  if (item->OnDestroy) item->OnDestroy(item);
  // The handlers may have changed the collection: find the item again.
  const int at = IndexOf(item);
  if (at >= 0) items_.erase(items_.begin() + at);
  if (group_ && group_->Bar()) group_->Bar()->UpdateView(nullptr);
}

void TWBFavoritesItems::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

void TWBFavoritesItems::Assign(const TWBFavoritesItems& source) {
  if (&source == this) return;
  Clear();
  for (int i = 0; i < source.Count(); ++i) Add()->Assign(*source.Items(i));
}

void TWBFavoritesItems::Move(int from, int to) {
  if (from == to || from < 0 || from >= Count()) return;
  to = std::clamp(to, 0, Count() - 1);
  auto moved = std::move(items_[static_cast<std::size_t>(from)]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(moved));
}

// ---- group ----

TWBFavoritesGroup::TWBFavoritesGroup(TWBFavoritesGroups* groups)
    : groups_(groups), items_(std::make_unique<TWBFavoritesItems>(this)) {}

TWBFavoritesGroup::~TWBFavoritesGroup() = default;

FavoritesBarHooks* TWBFavoritesGroup::Bar() const { return groups_ ? groups_->Bar() : nullptr; }

int TWBFavoritesGroup::Index() const { return groups_ ? groups_->IndexOf(this) : -1; }

void TWBFavoritesGroup::SetCaption(const std::string& value) {
  if (value == caption_) return;
  caption_ = value;
  if (FavoritesBarHooks* bar = Bar()) bar->UpdateGroup(this);
}

void TWBFavoritesGroup::SetViewStyle(TWBFavoritesViewStyle value) {
  if (value == viewStyle_) return;
  viewStyle_ = value;
  if (FavoritesBarHooks* bar = Bar()) bar->UpdateGroupViewStyle(this);
}

void TWBFavoritesGroup::SetTopItem(int index) {
  if (index == topItem_ || index < 0 || index >= items_->Count()) return;
  topItem_ = index;
  if (FavoritesBarHooks* bar = Bar()) bar->UpdateGroup(this);
}

void TWBFavoritesGroup::Select() {
  if (FavoritesBarHooks* bar = Bar()) bar->SelectGroup(this);
}
void TWBFavoritesGroup::Rename() {
  if (FavoritesBarHooks* bar = Bar()) bar->RenameGroup(this);
}
void TWBFavoritesGroup::RenameItem(TWBFavoritesItem* item) {
  if (item && item->GetGroup() == this)
    if (FavoritesBarHooks* bar = Bar()) bar->RenameGroupItem(this, item);
}

void TWBFavoritesGroup::Assign(const TWBFavoritesGroup& source) {
  if (&source == this) return;
  caption_ = source.caption_;
  viewStyle_ = source.viewStyle_;
  State = source.State;
  ScrollState = source.ScrollState;
  topItem_ = source.topItem_;
  Tag = source.Tag;
  OnClickItem = source.OnClickItem;
  OnHotItem = source.OnHotItem;
  OnColdItem = source.OnColdItem;
  OnScroll = source.OnScroll;
  OnHot = source.OnHot;
  OnCold = source.OnCold;
  OnOpen = source.OnOpen;
  OnClose = source.OnClose;
  OnClick = source.OnClick;
  items_->Assign(*source.items_);
  if (FavoritesBarHooks* bar = Bar()) bar->UpdateGroup(this);
}

// ---- groups ----

TWBFavoritesGroups::~TWBFavoritesGroups() {
  bar_ = nullptr;  // the bar is going: no reports to it
  Clear();
}

TWBFavoritesGroup* TWBFavoritesGroups::Add() { return Insert(Count()); }

TWBFavoritesGroup* TWBFavoritesGroups::Insert(int index) {
  index = std::clamp(index, 0, Count());
  groups_.insert(groups_.begin() + index, std::make_unique<TWBFavoritesGroup>(this));
  if (bar_) bar_->UpdateGroup(nullptr);
  return groups_[static_cast<std::size_t>(index)].get();
}

int TWBFavoritesGroups::IndexOf(const TWBFavoritesGroup* group) const {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].get() == group) return static_cast<int>(i);
  return -1;
}

void TWBFavoritesGroups::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  TWBFavoritesGroup* group = Groups(index);
  if (bar_) bar_->FireDestroyGroup(group);
  if (group->OnDestroy) group->OnDestroy(group);
  group->Items().Clear();
  const int at = IndexOf(group);
  std::unique_ptr<TWBFavoritesGroup> gone;
  if (at >= 0) {
    gone = std::move(groups_[static_cast<std::size_t>(at)]);
    groups_.erase(groups_.begin() + at);
  }
  if (bar_) bar_->UpdateGroup(nullptr);
}

void TWBFavoritesGroups::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

void TWBFavoritesGroups::Move(int from, int to) {
  if (from == to || from < 0 || from >= Count()) return;
  to = std::clamp(to, 0, Count() - 1);
  auto moved = std::move(groups_[static_cast<std::size_t>(from)]);
  groups_.erase(groups_.begin() + from);
  groups_.insert(groups_.begin() + to, std::move(moved));
  if (bar_) bar_->UpdateGroup(nullptr);
}

}  // namespace korvane::components
