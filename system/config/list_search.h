#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "system/config/config_engine.h"

// The look-ups that many lists offer: walk from the first slot, take the
// first item that matches; empty slots are passed over.

namespace korvane::config {

/// The number of entries, whichever name the list gives its count.
template <typename List>
std::int32_t CountOf(List& list) {
  if constexpr (requires { list.GetCount(); })
    return list.GetCount();
  else
    return list.Count();
}

/// Index of the first item of the list for which match(item) holds, or -1.
template <typename Item, typename List, typename Match>
std::int32_t IndexWhere(List& list, Match&& match) {
  const std::int32_t count = CountOf(list);
  std::shared_ptr<Item> item;
  for (std::int32_t i = 0; i < count; ++i) {
    list.GetItem(i, item);
    if (item && match(*item)) return i;
  }
  return -1;
}

/// The first item for which match(item) holds, or null.
template <typename Item, typename List, typename Match>
std::shared_ptr<Item> FirstWhere(List& list, Match&& match) {
  const std::int32_t index = IndexWhere<Item>(list, match);
  std::shared_ptr<Item> item;
  if (index >= 0) list.GetItem(index, item);
  return item;
}

/// Calls visit(item) for every item, in list order.
template <typename Item, typename List, typename Visit>
void ForEach(List& list, Visit&& visit) {
  const std::int32_t count = CountOf(list);
  std::shared_ptr<Item> item;
  for (std::int32_t i = 0; i < count; ++i) {
    list.GetItem(i, item);
    if (item) visit(*item);
  }
}

/// How many items match.
template <typename Item, typename List, typename Match>
std::int32_t CountWhere(List& list, Match&& match) {
  std::int32_t found = 0;
  ForEach<Item>(list, [&](Item& item) { found += match(item) ? 1 : 0; });
  return found;
}

/// A new item of the class with its defaults, set up by change and appended.
template <typename Item, typename List, typename Change>
std::shared_ptr<Item> AppendNew(List& list, const char* className, Change&& change) {
  auto item = CreateAs<Item>(className, nullptr);
  change(*item);
  std::shared_ptr<Item> added;
  list.Add(item, added);
  return item;
}

/// Index of the first item whose GUID text equals guid exactly (letter case
/// counts: a GUID in lower case does not find one stored in upper case), or -1.
template <typename Item, typename List>
std::int32_t IndexOfGuidText(List& list, std::string_view guid) {
  return IndexWhere<Item>(list, [&](Item& item) { return item.GetGUID() == guid; });
}

/// The item of that GUID text itself (not a copy), or null; out is released first.
template <typename Item, typename List>
void FindByGuidText(List& list, std::string_view guid, std::shared_ptr<Item>& out) {
  out.reset();
  out = FirstWhere<Item>(list, [&](Item& item) { return item.GetGUID() == guid; });
}

/// text(item) of the item of that GUID text, or "" (out is emptied first).
template <typename Item, typename List, typename Text>
void TextOfGuid(List& list, std::string_view guid, std::string& out, Text&& text) {
  out.clear();
  if (auto item = FirstWhere<Item>(list, [&](Item& i) { return i.GetGUID() == guid; })) out = text(*item);
}

}  // namespace korvane::config
