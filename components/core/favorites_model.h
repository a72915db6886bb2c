#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/api.h"

// The favorites bar's content without a window: groups holding items. Every
// change is reported to the owning bar through FavoritesBarHooks; events are
// raised at the item, group and bar level in a fixed order.

namespace korvane::components {

class TWBFavoritesItem;
class TWBFavoritesGroup;

enum class TWBFavoritesViewStyle { wbvsIcon, wbvsSmallIcon };
enum TWBFavoritesGroupState : unsigned { wbgsActive = 1, wbgsHot = 2, wbgsPressed = 4 };
/// A group's scroll state: items above (1) or below (2) can come in; buttons shown pressed (8 up, 16 down).
enum FavoritesScrollBits : unsigned { ScrollUpAvailable = 1, ScrollDownAvailable = 2, ScrollUpPressed = 8,
                                      ScrollDownPressed = 16 };

/// What the model asks of the bar that owns it.
class KORVANE_API FavoritesBarHooks {
 public:
  virtual ~FavoritesBarHooks();
  virtual void UpdateView(TWBFavoritesItem* item) = 0;
  virtual void UpdateGroup(TWBFavoritesGroup* group) = 0;
  virtual void UpdateGroupViewStyle(TWBFavoritesGroup* group) = 0;
  virtual void SelectGroup(TWBFavoritesGroup* group) = 0;
  virtual void RenameGroup(TWBFavoritesGroup* group) = 0;
  virtual void RenameGroupItem(TWBFavoritesGroup* group, TWBFavoritesItem* item) = 0;
  /// The bar's own destroy events (raised before the group's and between the group's and the item's).
  virtual void FireDestroyGroup(TWBFavoritesGroup* group) = 0;
  virtual void FireDestroyItem(TWBFavoritesGroup* group, TWBFavoritesItem* item) = 0;
};

using FavoritesItemEvent = std::function<void(TWBFavoritesItem*)>;
using FavoritesGroupEvent = std::function<void(TWBFavoritesGroup*)>;
using FavoritesGroupItemEvent = std::function<void(TWBFavoritesGroup*, TWBFavoritesItem*)>;

class KORVANE_API TWBFavoritesItem {
 public:
  explicit TWBFavoritesItem(TWBFavoritesGroup* group) : group_(group) {}
  TWBFavoritesGroup* GetGroup() const { return group_; }
  FavoritesBarHooks* Bar() const;
  int Index() const;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  const std::string& UserCaption() const { return userCaption_; }
  void SetUserCaption(const std::string& value);
  /// What the bar shows: the user's caption when there is one.
  const std::string& ShownCaption() const { return userCaption_.empty() ? caption_ : userCaption_; }
  int Image() const { return image_; }
  void SetImage(int value);
  int Tag = 0;
  FavoritesItemEvent OnClick, OnHot, OnCold, OnDestroy;

  /// The index names the place before which the item lands; the count means the end.
  void MoveTo(int index);
  void MoveTo(TWBFavoritesGroup* group, int index);
  void Rename();
  /// Caption, image, tag and the click, hot and cold handlers; UserCaption and OnDestroy stay.
  void Assign(const TWBFavoritesItem& source);

 private:
  friend class TWBFavoritesItems;
  void Changed();
  TWBFavoritesGroup* group_;
  std::string caption_;
  std::string userCaption_;
  int image_ = 0;
};

class KORVANE_API TWBFavoritesItems {
 public:
  explicit TWBFavoritesItems(TWBFavoritesGroup* group) : group_(group) {}
  ~TWBFavoritesItems();
  int Count() const { return static_cast<int>(items_.size()); }
  TWBFavoritesItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }
  TWBFavoritesItem* Add();
  TWBFavoritesItem* Insert(int index);
  int IndexOf(const TWBFavoritesItem* item) const;
  /// Destroys the item, raising its destroy events.
  void Delete(int index);
  void Clear();
  void Assign(const TWBFavoritesItems& source);
  /// Moves without events.
  void Move(int from, int to);

 private:
  friend class TWBFavoritesItem;
  TWBFavoritesGroup* group_;
  std::vector<std::unique_ptr<TWBFavoritesItem>> items_;
};

class TWBFavoritesGroups;

class KORVANE_API TWBFavoritesGroup {
 public:
  explicit TWBFavoritesGroup(TWBFavoritesGroups* groups);
  ~TWBFavoritesGroup();
  FavoritesBarHooks* Bar() const;
  TWBFavoritesGroups* Collection() const { return groups_; }
  int Index() const;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  TWBFavoritesItems& Items() { return *items_; }
  const TWBFavoritesItems& Items() const { return *items_; }
  void SetItems(const TWBFavoritesItems& items) { items_->Assign(items); }
  int Tag = 0;
  TWBFavoritesViewStyle ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TWBFavoritesViewStyle value);

  unsigned State = 0;        ///< TWBFavoritesGroupState bits, kept by the bar
  unsigned ScrollState = 0;  ///< FavoritesScrollBits, kept by the bar
  int TopItem() const { return topItem_; }
  /// Ignored outside 0 .. item count - 1.
  void SetTopItem(int index);

  FavoritesGroupEvent OnClick, OnHot, OnCold, OnOpen, OnClose, OnScroll, OnDestroy;
  FavoritesGroupItemEvent OnClickItem, OnHotItem, OnColdItem, OnDestroyItem;

  void Select();
  void Rename();
  void RenameItem(TWBFavoritesItem* item);
  /// Everything but OnDestroy and OnDestroyItem, then the items.
  void Assign(const TWBFavoritesGroup& source);

 private:
  friend class TWBFavoritesGroups;
  friend class TWBFavoritesItems;
  TWBFavoritesGroups* groups_;
  std::unique_ptr<TWBFavoritesItems> items_;
  std::string caption_;
  TWBFavoritesViewStyle viewStyle_ = TWBFavoritesViewStyle::wbvsIcon;
  int topItem_ = 0;
};

class KORVANE_API TWBFavoritesGroups {
 public:
  explicit TWBFavoritesGroups(FavoritesBarHooks* bar) : bar_(bar) {}
  ~TWBFavoritesGroups();
  FavoritesBarHooks* Bar() const { return bar_; }
  int Count() const { return static_cast<int>(groups_.size()); }
  TWBFavoritesGroup* Groups(int index) const { return groups_.at(static_cast<std::size_t>(index)).get(); }
  TWBFavoritesGroup* Add();
  TWBFavoritesGroup* Insert(int index);
  int IndexOf(const TWBFavoritesGroup* group) const;
  /// Destroys the group and its items, raising the destroy events in order.
  void Delete(int index);
  void Clear();
  void Move(int from, int to);

 private:
  friend class TWBFavoritesGroup;
  FavoritesBarHooks* bar_;
  std::vector<std::unique_ptr<TWBFavoritesGroup>> groups_;
};

}  // namespace korvane::components
