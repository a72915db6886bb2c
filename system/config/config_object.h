#pragma once
#include <memory>

#include "foundation/core/api.h"
#include "foundation/core/interface.h"

namespace korvane {

class IDataRegistryMultiValue;

/// Root of every configuration object: a small object that loads itself from
/// a property bag and stores itself into a new one. Every configuration
/// interface derives from it, so these two come first in each of them.
class KORVANE_API IQelConfigObject : public virtual IInterface {
 public:
  ~IQelConfigObject() override;

  /// Replaces every persisted property from the bag (null: every default).
  /// A missing or differently typed entry gives the property's default; only
  /// a structural fault raises (nesting past the depth limit, a list count past
  /// its cap, a class's own checks). The bag is only read.
  virtual void PopulateFromMultiValue(const std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
  /// Releases what bag held and hands out a new bag with every persisted
  /// property. A bag write that fails raises, naming the entry; so does a list
  /// slot left empty.
  virtual void AsMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
};

}  // namespace korvane
