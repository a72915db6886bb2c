#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "system/config/list_search.h"

// Look-ups of a list's items by their "GUID" text: an exact comparison, so a
// text in other letter case is another identity.

namespace korvane::definitions {

template <typename Item, typename List>
std::int32_t IndexOfGuid(List& list, std::string_view guid) {
  return config::IndexWhere<Item>(list, [&](Item& item) { return item.GetGUID() == guid; });
}

template <typename Item, typename List>
std::shared_ptr<Item> FindByGuid(List& list, std::string_view guid) {
  return config::FirstWhere<Item>(list, [&](Item& item) { return item.GetGUID() == guid; });
}

}  // namespace korvane::definitions
