#include "engine/definitions/factory_table.h"

#include <string>

#include "foundation/core/exception.h"
#include "system/config/config_object.h"

namespace korvane::definitions {

const FactoryRow* FindFactory(std::string_view factory) {
  for (const FactoryRow& row : FactoryTable())
    if (factory == row.factory) return &row;
  return nullptr;
}

std::shared_ptr<IQelConfigObject> CreateByFactory(std::string_view factory,
                                                  const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  const FactoryRow* row = FindFactory(factory);
  if (!row) throw Exception("Unknown factory " + std::string(factory));
  if (!row->create) throw Exception("Factory " + std::string(factory) + " is not available");
  return row->create(bag);
}

}  // namespace korvane::definitions
