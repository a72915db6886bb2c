// Look-ups of the data-item lists.
#include "system/config/data_items_classes.h"
#include "system/config/list_search.h"

namespace korvane {

namespace {

template <typename Item, typename List>
std::int32_t IndexOfIdentifier(List& list, std::int32_t identifier) {
  return config::IndexWhere<Item>(list, [=](Item& item) { return item.GetItemIdentifier() == identifier; });
}

}  // namespace

std::int32_t TQelManagedDataItems::IndexOfItemIdentifier(std::int32_t identifier) {
  return IndexOfIdentifier<IQelManagedDataItem>(*this, identifier);
}

std::int32_t TQelEmpPISDataItems::IndexOfItemIdentifier(std::int32_t identifier) {
  return IndexOfIdentifier<IQelEmpPISDataItem>(*this, identifier);
}

// Rendering groups have no key to look up by: nothing is ever found.
std::int32_t TQelRenderingGroups::FindIndex(std::int32_t) { return -1; }

}  // namespace korvane
