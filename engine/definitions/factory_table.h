#pragma once
#include <memory>
#include <span>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane {

class IDataRegistryMultiValue;
class IQelConfigObject;

namespace definitions {

/// One exported factory of the engine definitions, for callers that bind by
/// name: its class, interface and identifier, the item entry of a list
/// ("TimeCardShift%d"), and the creator (null while the class is not built).
struct FactoryRow {
  const char* factory;
  const char* className;
  const char* interfaceName;
  Guid iid;
  const char* itemFormat;
  std::shared_ptr<IQelConfigObject> (*create)(const std::shared_ptr<IDataRegistryMultiValue>& bag);
};

/// Every factory, in export order (generated from factories.tbl).
KORVANE_API std::span<const FactoryRow> FactoryTable();
/// The row of that factory name (exact), or null.
KORVANE_API const FactoryRow* FindFactory(std::string_view factory);
/// A new object from the named factory and the bag (null: every default).
/// An unknown name or a class not built yet raises; so does a load.
KORVANE_API std::shared_ptr<IQelConfigObject> CreateByFactory(std::string_view factory,
                                                              const std::shared_ptr<IDataRegistryMultiValue>& bag);

}  // namespace definitions
}  // namespace korvane
