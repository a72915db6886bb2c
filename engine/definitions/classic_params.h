#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/core/api.h"

namespace korvane {

class IDataRegistryMultiValue;
class IQelParameterEntry;

/// The bag of the pay-class parameter object for one classic parameter row:
/// overtime (3), pay-period (6) and exception (7) records carry their values
/// across, every other known kind (4, 5, 8 to 14) gives its object's default
/// bag, an unknown kind leaves the bag nil. A row without record data raises
/// and leaves the bag nil.
KORVANE_API void ClassicParamsToMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag,
                                           const std::shared_ptr<IQelParameterEntry>& params);

namespace definitions {

/// What the conversion reads of a classic row.
class ClassicRow {
 public:
  virtual ~ClassicRow() = default;
  virtual std::int32_t Kind() = 0;
  virtual std::string Name() = 0;
  virtual std::int32_t StoredLength() = 0;
  /// Copies the first bytes of the record, at most the buffer's size; raises
  /// when the row has no record data.
  virtual void Read(std::span<std::uint8_t> buffer) = 0;
};

KORVANE_API void ClassicRowToMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag, ClassicRow& row);

}  // namespace definitions
}  // namespace korvane
