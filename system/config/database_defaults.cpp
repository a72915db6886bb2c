// The database default list's blank adder and its look-up by exact name.
#include "system/config/database_defaults_classes.h"

#include "system/config/list_search.h"

namespace korvane {

void TQelDBDefaults::AddNewDBDefault(std::shared_ptr<IQelDBDefault>& item) {
  // Blank: empty name, every number 0, every switch false, no nested lists.
  Add(std::make_shared<TQelDBDefault>(), item);
}

std::int32_t TQelDBDefaults::IndexOfName(std::string_view name) {
  return config::IndexWhere<IQelDBDefault>(*this, [&](IQelDBDefault& d) { return d.GetName() == name; });
}

}  // namespace korvane
